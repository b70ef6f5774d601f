/*
 * Builds the SVG geometry shared by the board's drawers: pad shapes, rectangles, arcs and pour
 * outlines. PadOnLayer looks up a pad's size and shape code for one layer, DrawnPadShape picks
 * which layer a pad is drawn with, PadForm reduces the shape code to a circle, octagon or
 * rectangle with a corner radius, and AppendPadShape writes the element. ArcPath and OutlinePath
 * build path data whose arc commands take their ends and large-arc flag from ArcEnds.
 */
#include "SvgShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SvgCanvas.h"
#include "SvgLayers.h"

namespace pcb9host::svg {

namespace {

// The StackMode value whose pads keep a size and shape for each layer in the layer arrays.
constexpr int64_t kFullStack = 2;
// Mid-layer corner percentages are read at this layer id.
constexpr uint8_t kFirstMidLayer = 2;

// Cut of a regular octagon's corner along each side, as a part of its
// width: (w - w / (1 + sqrt 2)) / 2.
const double kOctagonCut = 1.0 - 1.0 / std::numbers::sqrt2;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

void AppendPoint(std::string& out, double x, double y) {
  AppendX(out, x);
  out += ' ';
  AppendY(out, y);
}

void AppendOctagon(std::string& out, double x, double y, double w, double h, double rotation) {
  const double c = std::min(w, h) * kOctagonCut, l = x - w / 2, r = x + w / 2, b = y - h / 2,
               t = y + h / 2;
  const double points[8][2] = {{l + c, b}, {r - c, b}, {r, b + c}, {r, t - c},
                               {r - c, t}, {l + c, t}, {l, t - c}, {l, b + c}};
  out += "<polygon class=\"s\" points=\"";
  for (const auto& p : points) {
    AppendPoint(out, p[0], p[1]);
    out += ' ';
  }
  // The trailing space after the last point becomes the closing quote.
  out.back() = '"';
  AppendRotation(out, rotation, x, y);
  out += "/>";
}

// The ends of an arc, start first.
struct TArcEnds {
  double StartX, StartY, EndX, EndY;
  // Set when the arc spans more than 180 degrees, for the SVG large-arc flag.
  bool Large;
};

TArcEnds ArcEnds(double x, double y, double radius, double start, double end) {
  // The span is brought into [0, 360): start 350 and end 10 give -340, then 20, so not large.
  double span = std::fmod(end - start, 360.0);
  if (span < 0) span += 360.0;
  return {x + radius * std::cos(Radians(start)), y + radius * std::sin(Radians(start)),
          x + radius * std::cos(Radians(end)), y + radius * std::sin(Radians(end)), span > 180.0};
}

bool IsArc(double radius, double start, double end) {
  return radius > 0 && std::isfinite(start) && std::isfinite(end) && !IsWholeCircle(start, end);
}

// ` A ...` to (toX, toY); the board turns counter-clockwise where the
// picture, its y flipped, turns the other way.
void AppendArcTo(std::string& out, double radius, bool large, bool counterClockwise, double toX,
                 double toY) {
  out += " A ";
  AppendMils(out, radius);
  out += ' ';
  AppendMils(out, radius);
  // Rotation 0, then the large-arc flag, then the sweep flag, 0 for counter-clockwise on the
  // board.
  out += large ? " 0 1 " : " 0 0 ";
  out += counterClockwise ? "0 " : "1 ";
  AppendPoint(out, toX, toY);
}

}  // namespace

void AppendRect(std::string& out, double x, double y, double w, double h, double corner,
                double rotation) {
  out += "<rect class=\"s\"";
  // x - w / 2 is the left edge; y + h / 2, the board's upper edge, becomes the top after AppendY.
  // The rotation turns about the centre (x, y).
  AppendLengthAttribute(out, "x", x - w / 2);
  out += " y=\"";
  AppendY(out, y + h / 2);
  out += '"';
  AppendLengthAttribute(out, "width", w);
  AppendLengthAttribute(out, "height", h);
  if (corner > 0) AppendLengthAttribute(out, "rx", corner);
  AppendRotation(out, rotation, x, y);
  out += "/>";
}

TPadLayer PadOnLayer(const morvik::TObject& pad, uint8_t layerId) {
  TPadLayer layer;
  const bool fullStack = pad.Int("StackMode") == kFullStack;
  // Unless the pad is full stack, copper layers read the Top, Bottom or Mid field group; other
  // layers and full-stack pads index the per-layer arrays by layer id.
  if (!fullStack && IsCopperLayer(layerId)) {
    const std::string group = layerId == kTopLayer ? "Top" : layerId == kBottomLayer ? "Bottom" : "Mid";
    layer.XSize = pad.Int(group + "XSize");
    layer.YSize = pad.Int(group + "YSize");
    layer.Shape = pad.Int(group + "Shape");
    // The mid layers share the percentage kept on the first of them.
    const uint8_t shared = layerId == kTopLayer || layerId == kBottomLayer ? layerId : kFirstMidLayer;
    // A corner percentage is read only for rounded rectangles; other shapes keep the TPadLayer
    // default.
    if (PadShapeOfCode(layer.Shape) == TShape::RoundedRectangle)
      layer.CornerPercent = morvik::LayerArrayValues(pad, morvik::kLayerCornerPercent)[shared];
    return layer;
  }
  layer.XSize = morvik::LayerArrayValues(pad, morvik::kLayerXSize)[layerId];
  layer.YSize = morvik::LayerArrayValues(pad, morvik::kLayerYSize)[layerId];
  layer.Shape = morvik::LayerArrayValues(pad, morvik::kLayerShape)[layerId];
  layer.CornerPercent = morvik::LayerArrayValues(pad, morvik::kLayerCornerPercent)[layerId];
  return layer;
}

TPadLayer DrawnPadShape(const morvik::TObject& pad) {
  const uint8_t layer = LayerIdOfCode(pad.Int("Layer"));
  // A multilayer pad is drawn with its top layer's shape, and a pad on a non-copper layer with no
  // size there falls back to the top layer too.
  const TPadLayer shape = PadOnLayer(pad, layer == kMultiLayer ? kTopLayer : layer);
  if (shape.XSize == 0 && shape.YSize == 0 && !IsCopperLayer(layer)) return PadOnLayer(pad, kTopLayer);
  return shape;
}

TPadForm PadForm(const TPadLayer& pad) {
  const double w = static_cast<double>(pad.XSize), h = static_cast<double>(pad.YSize);
  const TShape shape = PadShapeOfCode(pad.Shape);
  // No shape or a non-positive side gives no form, so nothing is drawn.
  if (shape == TShape::None || w <= 0 || h <= 0) return {};
  const double half = std::min(w, h) / 2;
  switch (shape) {
    // A round pad with unequal sides becomes a rectangle whose corners are half its shorter side,
    // a stadium.
    case TShape::Round: return {w == h ? TPadForm::Circle : TPadForm::Rectangle, half};
    case TShape::Octagon: return {TPadForm::Octagon, 0};
    case TShape::RoundedRectangle: {
      // The corner is the clamped percent of half the shorter side: 60 by 40 at 50 percent gives
      // corners of 10.
      const double percent = static_cast<double>(std::clamp<int64_t>(pad.CornerPercent, 0, 100));
      return {TPadForm::Rectangle, half * percent / 100.0};
    }
    default: return {TPadForm::Rectangle, 0};
  }
}

void AppendPadShape(std::string& out, const TPadLayer& pad, double x, double y, double rotation) {
  const double w = static_cast<double>(pad.XSize), h = static_cast<double>(pad.YSize);
  const TPadForm form = PadForm(pad);
  switch (form.Kind) {
    case TPadForm::None: return;
    case TPadForm::Circle:
      out += "<circle class=\"s\"";
      AppendLengthAttribute(out, "cx", x);
      out += " cy=\"";
      AppendY(out, y);
      out += '"';
      AppendLengthAttribute(out, "r", w / 2);
      out += "/>";
      return;
    case TPadForm::Octagon: return AppendOctagon(out, x, y, w, h, rotation);
    case TPadForm::Rectangle: return AppendRect(out, x, y, w, h, form.Corner, rotation);
  }
}

TShape PadShapeOfCode(int64_t code) {
  struct TShapeRow {
    int64_t Code;
    TShape Shape;
  };
  static constexpr TShapeRow kShapes[] = {
      {0, TShape::None},
      {1, TShape::Round},
      {2, TShape::Rectangle},
      {3, TShape::Octagon},
      {9, TShape::RoundedRectangle},
  };
  for (const TShapeRow& row : kShapes)
    if (row.Code == code) return row.Shape;
  // Unknown codes are drawn as rectangles.
  return TShape::Rectangle;
}

// Equal angles count as a whole circle, since their difference is 0.
bool IsWholeCircle(double start, double end) { return std::fmod(end - start, 360.0) == 0; }

std::string ArcPath(double x, double y, double radius, double start, double end) {
  if (!IsArc(radius, start, end)) return {};
  const TArcEnds ends = ArcEnds(x, y, radius, start, end);
  std::string d = "M ";
  AppendPoint(d, ends.StartX, ends.StartY);
  // Drawn counter-clockwise on the board from start to end.
  AppendArcTo(d, radius, ends.Large, true, ends.EndX, ends.EndY);
  return d;
}

std::string OutlinePath(const std::vector<morvik::TSegment>& segments) {
  std::string d;
  if (segments.empty()) return d;
  d += "M ";
  AppendPoint(d, segments[0].SegX, segments[0].SegY);
  for (size_t k = 0; k < segments.size(); ++k) {
    const morvik::TSegment& s = segments[k];
    if (s.SegKind == 1 && IsArc(s.SegRadius, s.SegStartAngle, s.SegEndAngle)) {
      // The arc runs from this vertex to the next; its data does not say
      // which of its ends lies at this vertex, so the nearer one does.
      const TArcEnds e = ArcEnds(s.SegCenterX, s.SegCenterY, s.SegRadius, s.SegStartAngle, s.SegEndAngle);
      // The path goes straight to whichever end is nearer the vertex, and the sweep flag follows:
      // counter-clockwise when leaving from the start, clockwise when leaving from the end.
      const bool fromStart = std::hypot(e.StartX - s.SegX, e.StartY - s.SegY) <=
                             std::hypot(e.EndX - s.SegX, e.EndY - s.SegY);
      d += " L ";
      AppendPoint(d, fromStart ? e.StartX : e.EndX, fromStart ? e.StartY : e.EndY);
      AppendArcTo(d, s.SegRadius, e.Large, fromStart, fromStart ? e.EndX : e.StartX,
                  fromStart ? e.EndY : e.StartY);
    }
    if (k + 1 < segments.size()) {
      d += " L ";
      AppendPoint(d, segments[k + 1].SegX, segments[k + 1].SegY);
    }
  }
  // Z closes the path back to the first vertex, which serves as the last entry's next vertex.
  d += " Z";
  return d;
}

}  // namespace pcb9host::svg
