/*
 * Writes the board data block as one JSON object, built up in a string that is passed with the
 * stream to svg::Spill after each component, net and layer item, and once more at the end with a
 * third argument of 0. The keys follow a fixed order: file, digest, title, outline, extent,
 * components, bom, nets, layers. Components are gathered once and feed both the components map and
 * the bill of materials, which refers to them by handle. Layers come from an index built with the
 * same item writers that then draw each object.
 */
#include "HtmlBoard.h"

#include <map>
#include <tuple>
#include <vector>

#include "BoardStore.h"
#include "BomGroups.h"
#include "HtmlItems.h"
#include "HtmlText.h"
#include "Kinds.h"
#include "SvgBoard.h"

namespace pcb9host::html {

namespace {

using morvik::TObject;

// Writes the key after a leading comma, so it is used only after the object's first key is
// written.
void AppendKey(std::string& out, std::string_view key) {
  out += ",\"";
  out += key;
  out += "\":";
}

// An empty box becomes null; any other box becomes [left, bottom, right, top] in mils, with the
// last comma turned into the closing bracket.
void AppendBox(std::string& out, const svg::TExtent& box) {
  if (box.Empty) {
    out += "null";
    return;
  }
  out += '[';
  for (const double value : {box.Left, box.Bottom, box.Right, box.Top}) {
    svg::AppendMils(out, value);
    out += ',';
  }
  out.back() = ']';
}

// Each layer that draws something, lowest first: its id, name, colour,
// side and items.
void WriteLayers(std::ostream& stream, std::string& out, morvik::TDocument& document,
                 const svg::TLayerIndex& index) {
  svg::TCanvas canvas;
  bool firstLayer = true;
  for (uint8_t id : svg::LayerDrawingOrder()) {
    // A layer with no indexed objects is left out altogether; if no layer has any, the array is
    // written as [].
    if (index.Objects[id].empty()) continue;
    out += firstLayer ? "[" : ",";
    firstLayer = false;
    out += "{\"id\":" + std::to_string(id) + ",\"name\":";
    AppendJsonString(out, morvik::LayerName(id));
    out += ",\"colour\":";
    AppendJsonString(out, svg::LayerColour(id));
    out += ",\"side\":";
    out += svg::IsTopSideLayer(id) ? "\"top\"" : svg::IsBottomSideLayer(id) ? "\"bottom\"" : "\"\"";
    out += ",\"items\":[";
    bool firstItem = true;
    for (uint32_t handle : index.Objects[id]) {
      const TObject& object = *document.Find(handle);
      ItemWriterOfKind(object.Kind)(object, canvas);
      // Each item comes with a leading comma.
      out.append(canvas.Elements(id), firstItem ? 1 : 0);
      firstItem = false;
      // Clearing after each object leaves only the next object's item in Elements(id).
      canvas.Clear();
      svg::Spill(stream, out);
    }
    out += "]}";
  }
  out += firstLayer ? "[]" : "]";
}

// Returns an empty string for a handle outside 1..UINT32_MAX or one that names no live text
// object, so a component without a designator or comment text gets an empty string.
std::string TextOf(morvik::TDocument& document, int64_t handle) {
  if (handle <= 0 || handle > UINT32_MAX) return {};
  const TObject* text = document.Find(static_cast<uint32_t>(handle));
  return text && !text->Deleted && text->Kind == morvik::kKindText ? text->Text("Text") : std::string();
}

struct TComponent {
  uint32_t Handle;
  fab::TBomPart Part;
};

// Collects components in document order, keeping only those that IsShownOnBoard accepts; each
// carries its designator text, its comment text and its Pattern.
std::vector<TComponent> BoardComponents(morvik::TDocument& document) {
  std::vector<TComponent> components;
  for (const TObject& object : document.Objects())
    if (object.Kind == morvik::kKindComponent && svg::IsShownOnBoard(object, document))
      components.push_back({object.Handle,
                            {TextOf(document, object.Int("NameText")), TextOf(document, object.Int("CommentText")),
                             object.Text("Pattern")}});
  return components;
}

// "components": {handle: [designator, comment, pattern, side, x, y]}.
void WriteComponents(std::ostream& stream, std::string& out, morvik::TDocument& document, const std::vector<TComponent>& components) {
  out += '{';
  for (const TComponent& c : components) {
    const TObject& object = *document.Find(c.Handle);
    // Puts a comma before every entry but the first, found by comparing the entry's address with
    // the vector's front.
    if (&c != &components.front()) out += ',';
    out += '"' + std::to_string(c.Handle) + "\":[";
    AppendJsonLatin1(out, c.Part.Designator);
    out += ',';
    AppendJsonLatin1(out, c.Part.Comment);
    out += ',';
    AppendJsonLatin1(out, c.Part.Pattern);
    // Only a layer that maps to the bottom layer gives "B"; every other layer gives "T".
    out += svg::LayerIdOfCode(object.Int("Layer")) == svg::kBottomLayer ? ",\"B\"," : ",\"T\",";
    svg::AppendMils(out, static_cast<double>(object.Int("X")));
    out += ',';
    svg::AppendMils(out, static_cast<double>(object.Int("Y")));
    out += ']';
    svg::Spill(stream, out);
  }
  out += '}';
}

// "bom": [[comment, pattern, [component handles in the designators' order]]].
void WriteBom(std::string& out, const std::vector<TComponent>& components) {
  std::vector<fab::TBomPart> parts;
  using TKey = std::tuple<std::string, std::string, std::string>;  // comment, pattern, designator
  // Keys may repeat, and a multimap keeps equal keys in insertion order, so lower_bound finds the
  // earliest remaining component of a key and erasing it exposes the next. Example: two components
  // named R1 with the same comment and pattern, handles 40 then 12 in document order, give 40 for
  // the first match of R1 and 12 for the second.
  std::multimap<TKey, uint32_t> byPart;
  for (const TComponent& c : components) {
    parts.push_back(c.Part);
    byPart.emplace(TKey{c.Part.Comment, c.Part.Pattern, c.Part.Designator}, c.Handle);
  }
  out += '[';
  bool firstGroup = true;
  for (const fab::TBomGroup& group : fab::BomGroups(parts)) {
    out += firstGroup ? "[" : ",[";
    firstGroup = false;
    AppendJsonLatin1(out, group.Comment);
    out += ',';
    AppendJsonLatin1(out, group.Pattern);
    out += ",[";
    // A designator that several components of the group share names each
    // of them once, the earlier component first.
    for (const std::string& designator : group.Designators) {
      const TKey key{group.Comment, group.Pattern, designator};
      const auto match = byPart.lower_bound(key);
      // A designator with no component left under this comment and pattern is skipped.
      if (match == byPart.end() || match->first != key) continue;
      // The first handle follows the opening bracket and takes no comma.
      if (out.back() != '[') out += ',';
      out += std::to_string(match->second);
      byPart.erase(match);
    }
    out += "]]";
  }
  out += ']';
}

// "nets": {handle: name}.
void WriteNets(std::ostream& stream, std::string& out, morvik::TDocument& document) {
  out += '{';
  bool first = true;
  // Only live nets are written, in document order, with their names read as Latin-1.
  for (const TObject& net : document.Objects()) {
    if (net.Kind != morvik::kKindNet || net.Deleted) continue;
    if (!first) out += ',';
    first = false;
    out += '"' + std::to_string(net.Handle) + "\":";
    AppendJsonLatin1(out, net.Text("Name"));
    svg::Spill(stream, out);
  }
  out += '}';
}

}  // namespace

void WriteBoardJson(std::ostream& stream, const TBoardFacts& facts) {
  morvik::TDocument& document = morvik::TDocument::Instance();
  const svg::TLayerIndex index = svg::IndexLayers(document, ItemWriterOfKind);
  const TObject* board = document.Find(document.BoardHandle());
  std::string out = "{\"file\":";
  AppendJsonString(out, facts.FileName);
  AppendKey(out, "digest");
  AppendJsonString(out, facts.Digest);
  AppendKey(out, "title");
  AppendJsonLatin1(out, board ? board->Text("BoardInfo.2") : std::string());
  AppendKey(out, "outline");
  AppendBox(out, svg::SettingsOutline(board));
  AppendKey(out, "extent");
  AppendBox(out, index.Drawn);
  const std::vector<TComponent> components = BoardComponents(document);
  AppendKey(out, "components");
  WriteComponents(stream, out, document, components);
  AppendKey(out, "bom");
  WriteBom(out, components);
  AppendKey(out, "nets");
  WriteNets(stream, out, document);
  AppendKey(out, "layers");
  WriteLayers(stream, out, document, index);
  out += '}';
  svg::Spill(stream, out, 0);
}

}  // namespace pcb9host::html
