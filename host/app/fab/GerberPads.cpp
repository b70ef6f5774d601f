/*
 * Builds the aperture for one pad face: its size grown on each side, its shape and its rotation.
 * PadAperture returns the D code that TGerberFile gives it, or 0 when the face draws nothing.
 * Quarter-turn rotations are handled by swapping width and height, so that standard circle,
 * obround and rectangle apertures can be used. Any other angle, and shapes that need corners or
 * ends, are built as aperture macro bodies from the string helpers. Those helpers place each point
 * through one TTurn, or pass the angle to a centred rectangle primitive.
 */
#include "GerberPads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace pcb9host::fab {

namespace {

using svg::TShape;

// A regular octagon's corner cut along each side, as a part of the smaller side.
const double kOctagonCut = 1.0 - 1.0 / std::numbers::sqrt2;

struct TTurn {
  double Cos, Sin;
  void Apply(double x, double y, double& rx, double& ry) const {
    rx = x * Cos - y * Sin;
    ry = x * Sin + y * Cos;
  }
};

TTurn TurnOf(double degrees) {
  const double quarter = degrees / 90.0;
  // Whole quarter turns use exact values, so rotated points do not pick up rounding from sin and
  // cos.
  if (quarter == std::floor(quarter)) {
    static constexpr double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
    // Masking with 3 also handles negative turns: -90 gives index 3, which is cos 0 and sin -1.
    const auto q = static_cast<size_t>(static_cast<int64_t>(quarter) & 3);
    return {kCos[q], kSin[q]};
  }
  const double r = degrees * std::numbers::pi / 180.0;
  return {std::cos(r), std::sin(r)};
}

std::string Num(double units) { return MmText(units); }

std::string Degrees(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", degrees);
  return text;
}

std::string Point(const TTurn& turn, double x, double y) {
  double rx = 0, ry = 0;
  turn.Apply(x, y, rx, ry);
  return Num(rx) + "," + Num(ry);
}

std::string CircleAt(const TTurn& turn, double diameter, double x, double y) {
  // Primitive 1 is a circle with exposure on, with its diameter and centre given after the turn.
  return "1,1," + Num(diameter) + "," + Point(turn, x, y) + "*\n";
}

std::string RectMacro(double w, double h, double rotation) {
  // Primitive 21 is a rectangle centred on the origin and turned by the primitive's own angle.
  return "21,1," + Num(w) + "," + Num(h) + ",0,0," + Degrees(rotation) + "*\n";
}

std::string OvalMacro(double w, double h, const TTurn& turn) {
  const double d = std::min(w, h), a = (std::max(w, h) - d) / 2;
  const double ax = w >= h ? a : 0, ay = w >= h ? 0 : a;
  // A line of width d between the two end centres, plus a circle at each end, forms the oval. For
  // 1000 by 600, d is 600 and the centres are at x = -200 and x = 200.
  return "20,1," + Num(d) + "," + Point(turn, -ax, -ay) + "," + Point(turn, ax, ay) + ",0*\n" +
         CircleAt(turn, d, -ax, -ay) + CircleAt(turn, d, ax, ay);
}

std::string RoundedMacro(double w, double h, double r, double rotation, const TTurn& turn) {
  // Two crossed rectangles cover everything except the corners, and the four circles below round
  // the corners off.
  std::string body = RectMacro(w, h - 2 * r, rotation) + RectMacro(w - 2 * r, h, rotation);
  for (const double sx : {-1.0, 1.0})
    for (const double sy : {-1.0, 1.0}) body += CircleAt(turn, 2 * r, sx * (w / 2 - r), sy * (h / 2 - r));
  return body;
}

std::string OctagonMacro(double w, double h, const TTurn& turn) {
  const double c = std::min(w, h) * kOctagonCut, l = -w / 2, r = w / 2, b = -h / 2, t = h / 2;
  const double points[8][2] = {{l + c, b}, {r - c, b}, {r, b + c}, {r, t - c},
                               {r - c, t}, {l + c, t}, {l, t - c}, {l, b + c}};
  // Primitive 4 is an outline with 8 vertices. The first vertex is repeated at the end to close
  // it, and the last field is the rotation, which is 0.
  std::string body = "4,1,8";
  for (const auto& p : points) body += "," + Point(turn, p[0], p[1]);
  body += "," + Point(turn, points[0][0], points[0][1]) + ",0*\n";
  return body;
}

}  // namespace

int PadAperture(TGerberFile& file, const svg::TPadLayer& face, double rotation, double grow,
                std::string_view function) {
  const TShape shape = svg::PadShapeOfCode(face.Shape);
  double w = static_cast<double>(face.XSize) + 2 * grow, h = static_cast<double>(face.YSize) + 2 * grow;
  // A face with no shape, or one whose size is not positive before or after growing, gives 0 and
  // draws nothing.
  if (shape == TShape::None || face.XSize <= 0 || face.YSize <= 0 || w <= 0 || h <= 0) return 0;
  rotation = NormalisedAngle(rotation);
  const double quarter = rotation / 90.0;
  const bool square = quarter == std::floor(quarter);
  // An odd quarter turn swaps the sizes, so a 1000 by 600 face at 90° becomes 600 by 1000. Square
  // turns then need no rotation at all.
  if (square && static_cast<int>(quarter) % 2 == 1) std::swap(w, h);
  // For a quarter turn, the swap already accounts for the rotation, so the macros use an identity
  // turn and a rotation of 0.
  const TTurn turn = TurnOf(square ? 0 : rotation);
  const double macroRotation = square ? 0 : rotation;
  switch (shape) {
    case TShape::Round:
      if (w == h) return file.Aperture("C," + Num(w), function);
      // Only an unrotated or quarter-turned oval fits the standard O aperture. Any other angle
      // needs the macro.
      if (square) return file.Aperture("O," + Num(w) + "X" + Num(h), function);
      return file.Aperture({}, function, OvalMacro(w, h, turn));
    case TShape::Octagon: return file.Aperture({}, function, OctagonMacro(w, h, turn));
    case TShape::RoundedRectangle: {
      const double percent = static_cast<double>(std::clamp<int64_t>(face.CornerPercent, 0, 100));
      // The corners' radius grows with the pad, and at most makes it round-ended.
      const double own = static_cast<double>(std::min(face.XSize, face.YSize)) / 2 * percent / 100.0;
      const double r = std::clamp(own > 0 ? own + grow : 0.0, 0.0, std::min(w, h) / 2);
      if (r > 0) return file.Aperture({}, function, RoundedMacro(w, h, r, macroRotation, turn));
      // A radius of zero falls through to a plain rectangle.
      break;
    }
    default:
      // A rectangle grown on every side gets the rounded corners of its growth.
      if (grow > 0) return file.Aperture({}, function, RoundedMacro(w, h, grow, macroRotation, turn));
      break;
  }
  if (square) return file.Aperture("R," + Num(w) + "X" + Num(h), function);
  // Any rotation that is not a quarter turn needs the rectangle primitive's own angle.
  return file.Aperture({}, function, RectMacro(w, h, macroRotation));
}

}  // namespace pcb9host::fab
