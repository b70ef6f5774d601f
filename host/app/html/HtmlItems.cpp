/*
 * Turns each drawable board object into one JSON item, appended to the canvas's list for the
 * object's layer, and widens the canvas's extent around what it draws. TItem opens an item with a
 * comma, a bracket and the form number, takes values in order and writes the closing bracket when
 * it is destroyed, so an item written through a temporary ends with its statement.
 * ItemWriterOfKind looks a kind up in a fixed table in which polygons and split planes share the
 * area writer.
 */
#include "HtmlItems.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "HtmlText.h"
#include "Kinds.h"
#include "SvgLayers.h"
#include "SvgShapes.h"

namespace pcb9host::html {

namespace {

using morvik::TObject;
using svg::TCanvas;

// One item: "," "[" its form, then each value after a comma.
class TItem {
 public:
  TItem(std::string& out, int form) : Out_(out) {
    Out_ += ",[";
    Out_ += std::to_string(form);
  }
  // Closing in the destructor ties the bracket to the item's lifetime; copying is deleted so the
  // bracket is written only once.
  ~TItem() { Out_ += ']'; }
  TItem(const TItem&) = delete;
  TItem& operator=(const TItem&) = delete;
  TItem& Mils(double units) {
    Out_ += ',';
    svg::AppendMils(Out_, units);
    return *this;
  }
  TItem& Number(double value) {
    Out_ += ',';
    svg::AppendNumber(Out_, value);
    return *this;
  }
  TItem& Handle(int64_t handle) {
    Out_ += ',';
    // A handle that is not positive or exceeds UINT32_MAX is written as 0, the value for none.
    Out_ += std::to_string(handle > 0 && handle <= UINT32_MAX ? handle : 0);
    return *this;
  }
  TItem& Latin1(std::string_view text) {
    Out_ += ',';
    AppendJsonLatin1(Out_, text);
    return *this;
  }
  std::string& Out() { return Out_; }

 private:
  std::string& Out_;
};

uint8_t LayerOf(const TObject& object) { return svg::LayerIdOfCode(object.Int("Layer")); }
double Length(const TObject& o, const char* name) { return static_cast<double>(o.Int(name)); }
double Width(const TObject& o) { return static_cast<double>(std::max<int64_t>(0, o.Int("Width"))); }

// Returns the object of a handle only when the handle fits 1..UINT32_MAX and names a live object
// of the given kind; otherwise it returns null.
const TObject* LiveObject(int64_t handle, uint8_t kind) {
  if (handle <= 0 || handle > UINT32_MAX) return nullptr;
  const TObject* object = morvik::TDocument::Instance().Find(static_cast<uint32_t>(handle));
  return object && !object->Deleted && object->Kind == kind ? object : nullptr;
}

// A pour's pieces carry their polygon's net: the import gives them none.
int64_t NetOf(const TObject& object) {
  const TObject* polygon = LiveObject(object.Int("OwnerPolygon"), morvik::kKindPolygon);
  return (polygon ? *polygon : object).Int("Net");
}

// The component an object belongs to: its container, or for a designator
// or comment text the component that owns it; 0 for none.
int64_t ComponentOf(const TObject& object) {
  // The container wins when it is a live component; otherwise the OwnerComponent field is tried.
  if (LiveObject(object.Container, morvik::kKindComponent)) return object.Container;
  const int64_t owner = object.Int("OwnerComponent");
  return LiveObject(owner, morvik::kKindComponent) ? owner : 0;
}

void WriteTrack(const TObject& track, TCanvas& canvas) {
  const double x1 = Length(track, "X"), y1 = Length(track, "Y"), x2 = Length(track, "X2"),
               y2 = Length(track, "Y2"), width = Width(track);
  TItem(canvas.On(LayerOf(track)), 0).Mils(x1).Mils(y1).Mils(x2).Mils(y2).Mils(width).Handle(NetOf(track));
  // Each end goes to Extend with half the width as margin, so a track 10 units wide adds 5 around
  // each end.
  canvas.Extend(x1, y1, width / 2);
  canvas.Extend(x2, y2, width / 2);
}

void WriteArc(const TObject& arc, TCanvas& canvas) {
  const double x = Length(arc, "X"), y = Length(arc, "Y"), radius = Length(arc, "Radius"), width = Width(arc);
  const double start = arc.Real("StartAngle"), end = arc.Real("EndAngle");
  // An arc with no positive radius, or with an angle that is not finite, writes nothing and leaves
  // the extent alone.
  if (radius <= 0 || !std::isfinite(start) || !std::isfinite(end)) return;
  TItem(canvas.On(LayerOf(arc)), 1).Mils(x).Mils(y).Mils(radius).Number(start).Number(end).Mils(width).Handle(NetOf(arc));
  // The margin covers the whole circle plus half the width, not only the swept part.
  canvas.Extend(x, y, radius + width / 2);
}

void WriteHole(TCanvas& canvas, uint8_t layer, double x, double y, double diameter) {
  // Only a positive diameter makes a hole, and it goes to the given hole layer, not to the
  // object's own layer.
  if (diameter > 0) TItem(canvas.On(layer), 5).Mils(x).Mils(y).Mils(diameter);
}

void WriteVia(const TObject& via, TCanvas& canvas) {
  const double x = Length(via, "X"), y = Length(via, "Y"), size = Length(via, "Size"), hole = Length(via, "HoleSize");
  // A via of no positive size draws no ring but can still draw its hole.
  if (size > 0) TItem(canvas.On(LayerOf(via)), 2).Mils(x).Mils(y).Mils(size).Handle(via.Int("Net"));
  WriteHole(canvas, svg::kViaHoleLayer, x, y, hole);
  canvas.Extend(x, y, std::max(size, hole) / 2);
}

void WriteFill(const TObject& fill, TCanvas& canvas) {
  const double x1 = Length(fill, "X"), y1 = Length(fill, "Y"), x2 = Length(fill, "X2"), y2 = Length(fill, "Y2");
  // The corners may come in either order: X 100 and X2 40 give a width of 60 and a centre x of 70.
  const double w = std::abs(x2 - x1), h = std::abs(y2 - y1), cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  TItem(canvas.On(LayerOf(fill)), 3).Mils(cx).Mils(cy).Mils(w).Mils(h).Number(fill.Real("Rotation")).Handle(NetOf(fill));
  canvas.Extend(cx, cy, std::hypot(w, h) / 2);
}

void WritePad(const TObject& pad, TCanvas& canvas) {
  const double x = Length(pad, "X"), y = Length(pad, "Y"), hole = Length(pad, "HoleSize");
  const svg::TPadLayer shape = svg::DrawnPadShape(pad);
  const svg::TPadForm form = svg::PadForm(shape);
  const double w = static_cast<double>(shape.XSize), h = static_cast<double>(shape.YSize);
  // A pad face whose form is None writes no pad item, though its hole is still written.
  if (form.Kind != svg::TPadForm::None)
    TItem(canvas.On(LayerOf(pad)), 4)
        .Mils(x).Mils(y).Mils(w).Mils(h).Number(form.Kind).Mils(form.Corner).Number(pad.Real("Rotation"))
        .Handle(pad.Int("Net")).Handle(ComponentOf(pad)).Latin1(pad.Text("Name"));
  WriteHole(canvas, svg::kPadHoleLayer, x, y, hole);
  // The margin is half the larger of the diagonal and the hole: a 60 by 80 pad with no hole gives
  // hypot 100, so a margin of 50.
  canvas.Extend(x, y, std::max(std::hypot(w, h), hole) / 2);
}

void WriteText(const TObject& text, TCanvas& canvas) {
  const std::string value = text.Text("Text");
  if (value.empty()) return;
  const uint8_t layer = LayerOf(text);
  const double x = Length(text, "X"), y = Length(text, "Y");
  const double height = static_cast<double>(std::max<int64_t>(0, text.Int("Height")));
  // Text on a bottom-side layer is mirrored even without its Mirrored flag; the flag goes out as 1
  // or 0.
  const bool mirrored = text.Int("Mirrored") != 0 || svg::IsBottomSideLayer(layer);
  TItem(canvas.On(layer), 6).Mils(x).Mils(y).Mils(height).Number(text.Real("Rotation")).Number(mirrored)
      .Latin1(value).Handle(ComponentOf(text));
  canvas.Extend(x, y, height);
}

// Opens a point without closing it, so the caller can add arc data before the closing bracket.
void AppendPoint(std::string& out, double x, double y) {
  out += '[';
  svg::AppendMils(out, x);
  out += ',';
  svg::AppendMils(out, y);
}

void WriteArea(const TObject& area, TCanvas& canvas) {
  const std::vector<morvik::TSegment> segments = morvik::StoredSegments(area);
  if (segments.empty()) return;
  // The item is named rather than temporary, so its closing bracket comes after the point list,
  // when the function returns.
  TItem item(canvas.On(LayerOf(area)), 7);
  item.Handle(area.Int("Net"));
  std::string& out = item.Out();
  out += ",[";
  for (const morvik::TSegment& s : segments) {
    if (&s != &segments.front()) out += ',';
    AppendPoint(out, s.SegX, s.SegY);
    // A segment of kind 1 carries its arc's centre, radius and angles after the point; the
    // circle's centre and non-negative radius also widen the extent.
    if (s.SegKind == 1) {
      for (const double length : {s.SegCenterX, s.SegCenterY, s.SegRadius}) {
        out += ',';
        svg::AppendMils(out, length);
      }
      for (const double angle : {s.SegStartAngle, s.SegEndAngle}) {
        out += ',';
        svg::AppendNumber(out, angle);
      }
      canvas.Extend(s.SegCenterX, s.SegCenterY, std::max(0, s.SegRadius));
    }
    out += ']';
    canvas.Extend(s.SegX, s.SegY);
  }
  out += ']';
}

struct TWriterRow {
  uint8_t Kind;
  svg::TDrawObject Write;
};

constexpr TWriterRow kWriters[] = {
    {morvik::kKindTrack, WriteTrack},    {morvik::kKindArc, WriteArc},
    {morvik::kKindVia, WriteVia},        {morvik::kKindFill, WriteFill},
    {morvik::kKindPad, WritePad},        {morvik::kKindText, WriteText},
    {morvik::kKindPolygon, WriteArea},   {morvik::kKindSplitPlane, WriteArea},
};

}  // namespace

svg::TDrawObject ItemWriterOfKind(uint8_t kind) {
  for (const TWriterRow& row : kWriters)
    if (row.Kind == kind) return row.Write;
  return nullptr;
}

}  // namespace pcb9host::html
