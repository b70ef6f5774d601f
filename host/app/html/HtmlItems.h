#pragma once
// What the viewer draws of each kind of board object, as JSON arrays in the
// item list of the layer the object lies on (svg::TCanvas holds them, a
// leading comma before each). Lengths in mils, angles in degrees, y upward;
// nets and components by their handles. The first number names the form:
//   0 track   [0, x1, y1, x2, y2, width, net]
//   1 arc     [1, x, y, radius, start, end, width, net]
//   2 via     [2, x, y, diameter, net]
//   3 fill    [3, centre x, centre y, width, height, rotation, net]
//   4 pad     [4, x, y, width, height, form, corner, rotation, net, component, name]
//             form: 1 circle, 2 rectangle (corners rounded by `corner`), 3 octagon
//   5 hole    [5, x, y, diameter]
//   6 text    [6, x, y, height, rotation, mirrored, text, component]
//   7 area    [7, net, [[x, y] or [x, y, centre x, centre y, radius, start, end], ...]]
//             a pour or split plane: its outline, an entry with arc data
//             joined to the next along its arc
#include <cstdint>

#include "SvgPrimitives.h"

namespace pcb9host::html {

// The item writer of a kind; null for kinds the viewer does not draw.
svg::TDrawObject ItemWriterOfKind(uint8_t kind);

}  // namespace pcb9host::html
