#pragma once
// Shapes that several kinds of object share: pad shapes and outlines made
// of straight and arc segments.
#include <cstdint>
#include <string>
#include <vector>

#include "ObjectStore.h"

namespace pcb9host::svg {

// The pad shapes of the document's shape codes (0 none, 1 round, 2
// rectangle, 3 octagon, 9 rounded rectangle); any other code is a rectangle.
enum class TShape : uint8_t { None, Round, Rectangle, Octagon, RoundedRectangle };
TShape PadShapeOfCode(int64_t code);

// A pad's copper on one layer.
struct TPadLayer {
  int64_t XSize = 0, YSize = 0, Shape = 0, CornerPercent = 0;
};

// The pad of a layer as the host answers for it: in the full stack mode
// every layer has entries of its own; otherwise the copper layers take the
// top, mid or bottom values and the others their own entries.
TPadLayer PadOnLayer(const morvik::TObject& pad, uint8_t layerId);

// The shape a pad shows on its own layer: a through-hole pad (on
// MultiLayer) its top shape, a pad on a drawing layer that keeps no sizes
// there its top values, any other pad the shape of its layer.
TPadLayer DrawnPadShape(const morvik::TObject& pad);

// A solid rectangle of w by h centred on (x, y), its corners rounded by
// `corner`, turned by `rotation` degrees about its centre.
void AppendRect(std::string& out, double x, double y, double w, double h, double corner,
                double rotation);

// The outline a pad's shape code and sizes make: nothing (shape code 0 or
// a size of 0), a circle, an octagon, or a rectangle whose corners are
// rounded by `Corner` (a round pad of unequal sides is a rectangle rounded
// by half its shorter side).
struct TPadForm {
  enum TKind : uint8_t { None, Circle, Rectangle, Octagon } Kind = None;
  double Corner = 0;
};
TPadForm PadForm(const TPadLayer& pad);

// The element of a pad shape centred on (x, y), turned by `rotation`
// degrees; nothing for shape code 0 or a size of 0.
void AppendPadShape(std::string& out, const TPadLayer& pad, double x, double y, double rotation);

// The path data of an outline: its vertices joined in order and closed,
// an entry with arc data joined to the next vertex along its arc.
std::string OutlinePath(const std::vector<morvik::TSegment>& segments);

// `d` of an arc from `start` to `end` degrees counter-clockwise about
// (x, y); empty when the angles do not describe an arc.
std::string ArcPath(double x, double y, double radius, double start, double end);
// True when the turn from `start` to `end` counter-clockwise is a whole circle.
bool IsWholeCircle(double start, double end);

}  // namespace pcb9host::svg
