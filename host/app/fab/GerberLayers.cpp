/*
 * Turns one fab layer of the document into a Gerber image. WriteGerberLayer builds a TWriter that
 * holds the shared board data, the layer and a TGerberFile. It then hands off by the layer's role
 * to the copper, plane, mask or paste, outline or plain drawing writer. Each writer walks the
 * objects that ForEachOnBoard yields and draws them through the track, arc, fill, region, text and
 * pad helpers, which all share the writer's file state. Net, component and pin attributes are
 * written only on copper and plane layers, and via spans and the copper stack decide which layers
 * a via or through pad reaches.
 */
#include "GerberLayers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "GerberFile.h"
#include "BoardStore.h"
#include "GerberPads.h"
#include "Kinds.h"
#include "ObjectStore.h"
#include "StrokeFont.h"
#include "SvgShapes.h"

namespace pcb9host::fab {

namespace {

using morvik::TObject;

double X(const TObject& o) { return static_cast<double>(o.Int("X")); }
double Y(const TObject& o) { return static_cast<double>(o.Int("Y")); }

const TObject* Live(morvik::TDocument& doc, int64_t handle, uint8_t kind) {
  // A handle is stored as a 64-bit integer, so anything outside 1 to UINT32_MAX cannot name an
  // object and yields null.
  if (handle <= 0 || handle > UINT32_MAX) return nullptr;
  const TObject* object = doc.Find(static_cast<uint32_t>(handle));
  // A deleted object, or one of another kind, counts as missing.
  return object && !object->Deleted && object->Kind == kind ? object : nullptr;
}

// One layer's file being written.
struct TWriter {
  // The writer exists only inside WriteGerberLayer, so these references never outlive the caller's
  // board and layer.
  const TFabBoard& Board;
  const TFabLayer& Layer;
  TGerberFile File;

  std::string NetName(const TObject& object) const {
    // A pour's pieces carry their pour's net.
    const TObject* pour = Live(Board.Doc, object.Int("OwnerPolygon"), morvik::kKindPolygon);
    // When the object's OwnerPolygon resolves to a live pour, the net is read from the pour and
    // the object's own Net is not used.
    const TObject* net = Live(Board.Doc, (pour ? *pour : object).Int("Net"), morvik::kKindNet);
    return net ? net->Text("Name") : std::string();
  }
  std::string Designator(const TObject& object) const {
    // Only an object whose Container is a live component has a designator. The name comes from the
    // component's NameText object, not from the component itself.
    const TObject* component = Live(Board.Doc, object.Container, morvik::kKindComponent);
    if (!component) return {};
    const TObject* text = Live(Board.Doc, component->Int("NameText"), morvik::kKindText);
    return text ? text->Text("Text") : std::string();
  }
  void Attributes(const TObject& object, bool pin = false) {
    // Masks, paste, legends, mechanical layers and the outline carry no object attributes.
    if (Layer.Role != TLayerRole::Copper && Layer.Role != TLayerRole::Plane) return;
    const std::string component = Designator(object);
    File.Objects(NetName(object), component, pin ? object.Text("Name") : std::string());
  }
  bool OnCopper() const { return Layer.Role == TLayerRole::Copper || Layer.Role == TLayerRole::Plane; }
};

int RoundAperture(TWriter& w, int64_t diameter, std::string_view function) {
  // A width of zero or less gives code 0, and every caller then draws nothing.
  return diameter > 0 ? w.File.Aperture("C," + MmText(static_cast<double>(diameter)), function) : 0;
}

void DrawTrack(TWriter& w, const TObject& track) {
  // "Conductor" is used only on copper and plane layers, so the same width on a legend gets its
  // own unnamed aperture.
  const int code = RoundAperture(w, track.Int("Width"), w.OnCopper() ? "Conductor" : "");
  if (!code) return;
  w.Attributes(track);
  w.File.Line(code, X(track), Y(track), static_cast<double>(track.Int("X2")), static_cast<double>(track.Int("Y2")));
}

void DrawArc(TWriter& w, const TObject& arc) {
  const double radius = static_cast<double>(arc.Int("Radius"));
  const double start = arc.Real("StartAngle"), end = arc.Real("EndAngle");
  // A zero radius or a non-finite angle would produce an arc with no meaning, so it is skipped.
  if (radius <= 0 || !std::isfinite(start) || !std::isfinite(end)) return;
  const int code = RoundAperture(w, arc.Int("Width"), w.OnCopper() ? "Conductor" : "");
  if (!code) return;
  w.Attributes(arc);
  w.File.Arc(code, X(arc), Y(arc), radius, start, end);
}

// A rectangle from its two corners, turned about its centre.
void DrawFill(TWriter& w, const TObject& fill) {
  const double x1 = X(fill), y1 = Y(fill), x2 = static_cast<double>(fill.Int("X2")),
               y2 = static_cast<double>(fill.Int("Y2"));
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, hw = std::abs(x2 - x1) / 2, hh = std::abs(y2 - y1) / 2;
  // A fill with no width or no height covers no area and is skipped.
  if (hw == 0 || hh == 0) return;
  const double turn = NormalisedAngle(fill.Real("Rotation")) * std::numbers::pi / 180.0;
  const double c = std::cos(turn), s = std::sin(turn);
  const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  std::vector<TContourEdge> edges;
  // The loop visits corners 1, 2, 3 and then 0. The region starts at edges.back(), which is corner
  // 0, so the contour closes where it began.
  for (size_t i = 1; i <= 4; ++i) {
    const auto& p = corners[i % 4];
    // Each corner is turned about the centre. With a 90° turn (c = 0, s = 1), the corner (-hw,
    // -hh) lands at (cx + hh, cy - hw).
    edges.push_back({cx + p[0] * c - p[1] * s, cy + p[0] * s + p[1] * c});
  }
  w.Attributes(fill);
  w.File.Region(edges.back().X, edges.back().Y, edges);
}

// The contour of a pour or split plane: its vertices in order, an entry
// with arc data joined to the next along its arc from the arc's end nearer
// the vertex.
std::vector<TContourEdge> OutlineContour(const std::vector<morvik::TSegment>& segments) {
  std::vector<TContourEdge> edges;
  const double rad = std::numbers::pi / 180.0;
  for (size_t k = 0; k < segments.size(); ++k) {
    const morvik::TSegment& s = segments[k];
    const double r = s.SegRadius;
    // Only a SegKind of 1 with a positive radius, finite angles and less than a full turn counts
    // as an arc. Any other entry is a plain vertex.
    if (s.SegKind == 1 && r > 0 && std::isfinite(s.SegStartAngle) && std::isfinite(s.SegEndAngle) &&
        std::fmod(s.SegEndAngle - s.SegStartAngle, 360.0) != 0) {
      const double sx = s.SegCenterX + r * std::cos(s.SegStartAngle * rad), sy = s.SegCenterY + r * std::sin(s.SegStartAngle * rad);
      const double ex = s.SegCenterX + r * std::cos(s.SegEndAngle * rad), ey = s.SegCenterY + r * std::sin(s.SegEndAngle * rad);
      // The arc is entered at whichever of its ends lies nearer the vertex. It runs
      // counter-clockwise when that end is the start angle, and clockwise when it is the end
      // angle.
      const bool fromStart = std::hypot(sx - s.SegX, sy - s.SegY) <= std::hypot(ex - s.SegX, ey - s.SegY);
      // A straight edge runs from the vertex to the arc's near end, and the arc edge then reaches
      // the far end.
      edges.push_back({fromStart ? sx : ex, fromStart ? sy : ey});
      edges.push_back({fromStart ? ex : sx, fromStart ? ey : sy, true, static_cast<double>(s.SegCenterX),
                       static_cast<double>(s.SegCenterY), fromStart});
    }
    // The last vertex joins back to the first, which is the point Region starts from, so the
    // contour is closed.
    const morvik::TSegment& next = segments[(k + 1) % segments.size()];
    edges.push_back({static_cast<double>(next.SegX), static_cast<double>(next.SegY)});
  }
  return edges;
}

void DrawOutlineRegion(TWriter& w, const TObject& outline) {
  const std::vector<morvik::TSegment> segments = morvik::StoredSegments(outline);
  // Fewer than three vertices enclose no area.
  if (segments.size() < 3) return;
  w.Attributes(outline);
  w.File.Region(segments[0].SegX, segments[0].SegY, OutlineContour(segments),
                outline.Kind == morvik::kKindPolygon ? "Pour" : "Split plane");
}

bool HasPieces(morvik::TDocument& doc, const TObject& pour) {
  // A pour that lists a live track or arc among its members is drawn by those members as they come
  // up on their own layer. Only a pour without them is drawn as a filled outline.
  for (uint32_t handle : pour.Lists.Members()) {
    const TObject* member = doc.Find(handle);
    if (member && !member->Deleted && (member->Kind == morvik::kKindTrack || member->Kind == morvik::kKindArc))
      return true;
  }
  return false;
}

// A text in our stroke font, its capitals as high as its height, placed at
// its lower left corner and turned about it; mirrored on the bottom side or
// when it says so, so that it reads right seen from below.
void DrawText(TWriter& w, const TObject& text) {
  const std::string value = text.Text("Text");
  const double height = static_cast<double>(text.Int("Height"));
  if (value.empty() || height <= 0) return;
  // A text without a positive width strokes with a tenth of its height. For example, a height of
  // 600000 gives a width of 60000.
  const int64_t width = text.Int("Width") > 0 ? text.Int("Width") : text.Int("Height") / 10;
  const int code = RoundAperture(w, width, "");
  if (!code) return;
  const unsigned id = LayerIdOf(text);
  // Text on the bottom overlay, solder or paste layers is mirrored even when its Mirrored flag is
  // clear.
  const bool mirrored = text.Int("Mirrored") != 0 || id == kBottomOverlayId || id == kBottomSolderId ||
                        id == kBottomPasteId;
  const double turn = NormalisedAngle(text.Real("Rotation")) * std::numbers::pi / 180.0;
  const double c = std::cos(turn), s = std::sin(turn), scale = height / kGlyphHeight;
  const double x0 = X(text), y0 = Y(text);
  const auto map = [&](double gx, double gy, double& x, double& y) {
    // The glyph's x is negated before the turn, so the mirrored text runs the other way from its
    // anchor and stays turned about the same point.
    gx *= mirrored ? -scale : scale;
    gy *= scale;
    x = x0 + gx * c - gy * s;
    y = y0 + gx * s + gy * c;
  };
  ForEachStroke(value, [&](double gx1, double gy1, double gx2, double gy2) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    map(gx1, gy1, x1, y1);
    map(gx2, gy2, x2, y2);
    w.File.Line(code, x1, y1, x2, y2);
  });
}

std::string PadKey(TWriter& w, const TObject& pad) {
  const std::string designator = w.Designator(pad);
  // Pads owned by the board itself are keyed "Free-<name>", and component pads
  // "<designator>-<name>". These are the forms that TExpansion::ByPad is looked up with.
  return (pad.Container == w.Board.Doc.BoardHandle() ? std::string("Free") : designator) + "-" + pad.Text("Name");
}

// A pad's face on `copper`, turned by its rotation and grown by `grow`. A
// bare hole (one that takes the whole pad, without a net: drilled without
// plating) leaves no copper.
void FlashPad(TWriter& w, const TObject& pad, unsigned copper, double grow, std::string_view function) {
  svg::TPadLayer face = svg::PadOnLayer(pad, static_cast<uint8_t>(copper));
  // When the pad has no face on this layer, its top face is used instead. A pad that reaches a
  // layer without its own face is therefore still flashed there.
  if (face.XSize == 0 && face.YSize == 0 && copper != kTopLayerId)
    face = svg::PadOnLayer(pad, static_cast<uint8_t>(kTopLayerId));
  // A bare hole gets no copper, but it is still flashed on masks, where it leaves an opening.
  if (w.OnCopper() && IsBareHole(pad)) return;
  // PadAperture returns 0 for a shape of None or a size that is not positive, so such a pad draws
  // nothing.
  const int code = PadAperture(w.File, face, pad.Real("Rotation"), grow, function);
  if (!code) return;
  w.Attributes(pad, true);
  w.File.Flash(code, X(pad), Y(pad));
}

// What an object draws on the layer it lies on, whatever the layer's role.
void DrawOwn(TWriter& w, const TObject& object) {
  switch (object.Kind) {
    case morvik::kKindTrack: return DrawTrack(w, object);
    case morvik::kKindArc: return DrawArc(w, object);
    case morvik::kKindFill: return DrawFill(w, object);
    case morvik::kKindPad: {
      // A pad with a hole is a ComponentPad and one without is an SMD pad. Off copper, the pad
      // carries no .AperFunction.
      const char* function = !w.OnCopper() ? "" : object.Int("HoleSize") > 0 ? "ComponentPad" : "SMDPad,CuDef";
      return FlashPad(w, object, w.Layer.Id, 0, function);
    }
    case morvik::kKindPolygon:
      // A pour made of pieces is skipped here, because its pieces are drawn one by one.
      if (!HasPieces(w.Board.Doc, object)) DrawOutlineRegion(w, object);
      return;
    case morvik::kKindText:
      DrawText(w, object);
      return;
    default: return;
  }
}

void DrawVia(TWriter& w, const TObject& via) {
  // A via that does not reach this copper layer leaves no pad on it.
  if (!ViaSpans(w.Board, via, w.Layer.Id)) return;
  const int code = RoundAperture(w, via.Int("Size"), "ViaPad");
  if (!code) return;
  w.Attributes(via);
  w.File.Flash(code, X(via), Y(via));
}

template <typename TVisit>
void ForEachOnBoard(const TFabBoard& board, TVisit visit) {
  // Rules and nets are skipped because they have no shape. An object is yielded only if IsOnBoard
  // accepts it for the document.
  for (const TObject& object : board.Doc.Objects())
    if (object.Kind != morvik::kKindRule && object.Kind != morvik::kKindNet && IsOnBoard(object, board.Doc))
      visit(object);
}

void WriteCopper(TWriter& w) {
  ForEachOnBoard(w.Board, [&](const TObject& object) {
    const unsigned id = LayerIdOf(object);
    // Vias are checked against the stack before the layer-id test, because a via spans layers
    // rather than lying on one.
    if (object.Kind == morvik::kKindVia) return DrawVia(w, object);
    if (id == w.Layer.Id) return DrawOwn(w, object);
    // A multilayer pad is flashed on every copper layer with its face for this layer, so its shape
    // can differ from one layer to the next.
    if (object.Kind == morvik::kKindPad && id == kMultiLayerId)
      FlashPad(w, object, w.Layer.Id, 0, object.Int("HoleSize") > 0 ? "ComponentPad" : "SMDPad,CuDef");
  });
}

// What a pad or via that passes through a plane and is not of its net
// keeps clear of it.
void IsolateFromPlane(TWriter& w, const TObject& object, const std::vector<std::string>& nets) {
  const std::string net = w.NetName(object);
  // An object on one of the plane's nets connects to the plane and stays in it. An object without
  // a net is always cleared.
  if (!net.empty() && std::find(nets.begin(), nets.end(), net) != nets.end()) return;
  int64_t size = 0;
  if (object.Kind == morvik::kKindVia) {
    if (!ViaSpans(w.Board, object, w.Layer.Id)) return;
    size = object.Int("Size");
  } else {
    const svg::TPadLayer face = svg::PadOnLayer(object, static_cast<uint8_t>(kTopLayerId));
    // A pad is cleared by the largest of its top face's two sizes and its hole.
    size = std::max({face.XSize, face.YSize, object.Int("HoleSize")});
  }
  // The clearance is added on both sides. For example, a via of size 500000 with a clearance of
  // 100000 clears a circle 700000 across.
  const int code = RoundAperture(w, size + 2 * w.Board.Rules.PlaneClearance, "AntiPad");
  if (code) w.File.Flash(code, X(object), Y(object));
}

// A plane as a positive image: its split planes (or, without any, the
// board's extent on the plane's net) dark; the split planes' edges and
// what passes through without connecting cleared; then what lies on it.
void WritePlane(TWriter& w) {
  const TObject* board = w.Board.Doc.Find(w.Board.Doc.BoardHandle());
  std::vector<std::string> nets;
  std::vector<const TObject*> splits;
  ForEachOnBoard(w.Board, [&](const TObject& object) {
    if (object.Kind != morvik::kKindSplitPlane || LayerIdOf(object) != w.Layer.Id) return;
    splits.push_back(&object);
    // Each split's net is noted so that pads and vias of that net stay connected.
    // DrawOutlineRegion also sets the split's .N on the plane.
    nets.push_back(w.NetName(object));
    DrawOutlineRegion(w, object);
  });
  // Without any split, the board's extent from BoardInfo.4 to BoardInfo.7 is filled with the net
  // that the board's settings give this layer. An extent that is not positive leaves the plane
  // empty.
  if (splits.empty() && board) {
    const std::string net = board->Text(morvik::IndexedKey("Layers", w.Layer.Id, "NetName"));
    const double x = static_cast<double>(board->Int("BoardInfo.4")), y = static_cast<double>(board->Int("BoardInfo.5"));
    const double wd = static_cast<double>(board->Int("BoardInfo.6")), ht = static_cast<double>(board->Int("BoardInfo.7"));
    if (wd > 0 && ht > 0) {
      nets.push_back(net);
      w.File.Objects(net, {}, {});
      w.File.Region(x, y, {{x + wd, y}, {x + wd, y + ht}, {x, y + ht}, {x, y}});
    }
  }
  // Attributes are cleared before the clear polarity, because IsolateFromPlane and the edge lines
  // write none of their own and would otherwise inherit a net.
  w.File.Objects({}, {}, {});
  w.File.Polarity(false);
  // The edge lines are as wide as the clearance, so a clearance of 0 gives code 0 and draws no
  // lines between splits.
  const int edge = RoundAperture(w, w.Board.Rules.PlaneClearance, "");
  for (const TObject* split : splits) {
    const std::vector<morvik::TSegment> segments = morvik::StoredSegments(*split);
    // Each split's vertices are joined in order, with the last vertex joined back to the first.
    for (size_t k = 0; edge && k < segments.size(); ++k) {
      const morvik::TSegment& a = segments[k];
      const morvik::TSegment& b = segments[(k + 1) % segments.size()];
      w.File.Line(edge, a.SegX, a.SegY, b.SegX, b.SegY);
    }
  }
  ForEachOnBoard(w.Board, [&](const TObject& object) {
    if (object.Kind == morvik::kKindVia || (object.Kind == morvik::kKindPad && LayerIdOf(object) == kMultiLayerId))
      IsolateFromPlane(w, object, nets);
  });
  // What lies on the plane layer is drawn dark again over the cleared areas. Split planes are
  // skipped because they were already drawn first.
  w.File.Polarity(true);
  ForEachOnBoard(w.Board, [&](const TObject& object) {
    if (LayerIdOf(object) == w.Layer.Id && object.Kind != morvik::kKindSplitPlane) DrawOwn(w, object);
  });
}

// Mask openings and paste: the side's pads grown by their expansion, and
// what is drawn on the layer itself.
void WriteMaskOrPaste(TWriter& w) {
  const bool paste = w.Layer.Role == TLayerRole::Paste;
  const unsigned side = w.Layer.Top ? kTopLayerId : kBottomLayerId;
  // Paste uses the paste expansion, and both masks use the solder mask expansion. Either one falls
  // back to the board value when the pad has no rule of its own.
  const TExpansion& expansion = paste ? w.Board.Rules.Paste : w.Board.Rules.SolderMask;
  ForEachOnBoard(w.Board, [&](const TObject& object) {
    const unsigned id = LayerIdOf(object);
    if (id == w.Layer.Id) return DrawOwn(w, object);
    if (object.Kind != morvik::kKindPad) return;
    // A multilayer pad opens the mask on both sides, but gets no paste.
    const bool through = id == kMultiLayerId && !paste;
    if (id != side && !through) return;
    // No pad with a hole gets paste, even a pad on the paste's own side.
    if (paste && object.Int("HoleSize") > 0) return;
    // The pad's face is taken on this side's copper layer and grown by the expansion. With an
    // expansion of 0, the opening matches the copper.
    FlashPad(w, object, side, static_cast<double>(expansion.Of(PadKey(w, object))), "");
  });
}

// The board's edge: the keep-out layer's drawing on the board, as the
// KiCad export takes it; without one, the board's extent from its settings.
void WriteOutline(TWriter& w) {
  bool drawn = false;
  const uint32_t boardHandle = w.Board.Doc.BoardHandle();
  ForEachOnBoard(w.Board, [&](const TObject& object) {
    // Only keep-out tracks and arcs that belong to the board itself count. A component's keep-out
    // drawing is not the board edge.
    if (object.Container != boardHandle || LayerIdOf(object) != kKeepOutLayerId) return;
    if (object.Kind != morvik::kKindTrack && object.Kind != morvik::kKindArc) return;
    drawn = true;
    // Widths below 1000 units are raised to 1000, so a zero-width edge still draws.
    const int64_t width = std::max<int64_t>(object.Int("Width"), 1000);
    const int code = w.File.Aperture("C," + MmText(static_cast<double>(width)), "Profile");
    if (object.Kind == morvik::kKindTrack)
      w.File.Line(code, X(object), Y(object), static_cast<double>(object.Int("X2")), static_cast<double>(object.Int("Y2")));
    else if (object.Int("Radius") > 0)
      w.File.Arc(code, X(object), Y(object), static_cast<double>(object.Int("Radius")), object.Real("StartAngle"),
                 object.Real("EndAngle"));
  });
  const TObject* board = w.Board.Doc.Find(boardHandle);
  // The rectangle from the board's settings is used only when no keep-out edge was drawn.
  if (drawn || !board) return;
  const double x = static_cast<double>(board->Int("BoardInfo.4")), y = static_cast<double>(board->Int("BoardInfo.5"));
  const double wd = static_cast<double>(board->Int("BoardInfo.6")), ht = static_cast<double>(board->Int("BoardInfo.7"));
  if (wd <= 0 || ht <= 0) return;
  const int code = w.File.Aperture("C," + MmText(1000), "Profile");
  const double corners[5][2] = {{x, y}, {x + wd, y}, {x + wd, y + ht}, {x, y + ht}, {x, y}};
  // The four sides are drawn as separate lines from corner to corner, closing at the first corner.
  for (size_t i = 0; i + 1 < 5; ++i) w.File.Line(code, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]);
}

// Legends and mechanical layers draw only what lies on them.
void WriteDrawing(TWriter& w) {
  ForEachOnBoard(w.Board, [&](const TObject& object) {
    if (LayerIdOf(object) == w.Layer.Id) DrawOwn(w, object);
  });
}

}  // namespace

bool IsBareHole(const TObject& pad) {
  const int64_t hole = pad.Int("HoleSize");
  const svg::TPadLayer face = svg::PadOnLayer(pad, static_cast<uint8_t>(kTopLayerId));
  // The hole must be at least as large as the top face in both directions. For example, a hole of
  // 1000 with a 1000 by 1000 face counts, while a 1200 face does not. A pad with any net is never
  // bare.
  return hole > 0 && hole >= face.XSize && hole >= face.YSize && pad.Int("Net") == 0;
}

TFabBoard ReadFabBoard(morvik::TDocument& document, std::string creationDate) {
  // The values follow TFabBoard's field order: document, origin, copper stack, rules and date.
  return {document, BoardOrigin(document), CopperStack(document), ReadFabRules(document), std::move(creationDate)};
}

bool ViaSpans(const TFabBoard& board, const TObject& via, unsigned id) {
  const auto position = [&board](int64_t layer) {
    const auto at = std::find(board.Stack.begin(), board.Stack.end(), static_cast<unsigned>(layer));
    // The result is the layer's index in the stack, top first, or -1 when the layer is not in the
    // stack.
    return layer >= 0 && at != board.Stack.end() ? at - board.Stack.begin() : -1;
  };
  const auto here = position(id);
  // A layer outside the copper stack is reached by no via.
  if (here < 0) return false;
  auto from = position(via.Int("StartLayer")), to = position(via.Int("EndLayer"));
  // When either end is missing from the stack, the via is treated as a through via and reaches
  // every layer in the stack.
  if (from < 0 || to < 0) return true;  // a span the stack does not know: through
  // The span does not depend on order. With a stack [A, B, C], a via from C to A reaches index 0
  // to 2, which is all three layers.
  if (from > to) std::swap(from, to);
  return here >= from && here <= to;
}

void WriteGerberLayer(std::ostream& out, const TFabBoard& board, const TFabLayer& layer) {
  TWriter w{board, layer, TGerberFile(out, board.Origin)};
  // Begin has to come before any aperture or object is written, and End closes the file after the
  // role's writer.
  w.File.Begin(layer.Function, layer.Positive, board.CreationDate,
               morvik::LayerName(static_cast<uint8_t>(layer.Id)));
  switch (layer.Role) {
    case TLayerRole::Copper: WriteCopper(w); break;
    case TLayerRole::Plane: WritePlane(w); break;
    case TLayerRole::SolderMask:
    case TLayerRole::Paste: WriteMaskOrPaste(w); break;
    case TLayerRole::Outline: WriteOutline(w); break;
    // Legend and Mechanical layers both end up here.
    default: WriteDrawing(w); break;
  }
  w.File.End();
}

}  // namespace pcb9host::fab
