#pragma once
// Our own stroke font for texts on the legend and mechanical layers: each
// printable ASCII character as a few polylines on a grid 4 wide and 6 high
// (the capital height), advancing 6 a character. Lower-case letters are
// drawn as small capitals, and every other character as "?".
#include <functional>
#include <string_view>

namespace pcb9host::fab {

constexpr double kGlyphHeight = 6, kGlyphAdvance = 6;

// Calls `stroke` with every straight stroke of the text laid from x = 0 on
// the baseline, in grid units.
void ForEachStroke(std::string_view text,
                   const std::function<void(double x1, double y1, double x2, double y2)>& stroke);

}  // namespace pcb9host::fab
