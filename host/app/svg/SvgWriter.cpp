/*
 * Writes the board as one SVG picture. It indexes the document's objects by layer, frames the
 * outline and the drawn objects with a margin, and puts a legend column to the right of that
 * frame. The picture is then written in order: header, background, board fill, one group per used
 * layer, legend, and the board edge on top. Layer groups share one canvas that is cleared after
 * each object, and the text buffer goes to svg::Spill after each object and once more at the end.
 * BoardSvg collects the picture as a string, and the bool overload turns a failed stream or an
 * exception into `error`.
 */
#include "SvgWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>
#include <vector>

#include "BoardStore.h"
#include "Document.h"
#include "Kinds.h"
#include "SvgCanvas.h"
#include "SvgBoard.h"
#include "SvgLayers.h"
#include "SvgPrimitives.h"

namespace pcb9host {

namespace {

using morvik::TObject;
using svg::TCanvas;
using svg::TExtent;

// One mil in the document's length units, so 20 * kMil is 20 mils.
constexpr double kMil = 10000;
constexpr double kPictureSize = 1600;  // pixels along the longer side
constexpr double kEmptyBoardSize = 1000 * kMil;
constexpr std::string_view kBackground = "#000000", kBoardColour = "#102018",
                           kBoardEdge = "#607068", kLegendText = "#e0e0e0";

// `extra` is appended as it stands, so it must start with a space; the corner written is Left and
// Top.
void AppendBox(std::string& out, const TExtent& box, std::string_view fill, std::string_view extra = {}) {
  out += "<rect";
  svg::AppendLengthAttribute(out, "x", box.Left);
  out += " y=\"";
  svg::AppendY(out, box.Top);
  out += '"';
  svg::AppendLengthAttribute(out, "width", box.Width());
  svg::AppendLengthAttribute(out, "height", box.Height());
  out += " fill=\"";
  out += fill;
  out += '"';
  out += extra;
  out += "/>\n";
}

// Walks the drawing order backwards so the layer drawn last, the one on top, is listed first;
// layers without objects are skipped.
std::vector<uint8_t> UsedLayersTopFirst(const svg::TLayerIndex& index) {
  std::vector<uint8_t> used;
  const auto& order = svg::LayerDrawingOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (!index.Objects[*it].empty()) used.push_back(*it);
  return used;
}

// The legend: a swatch and the name of each layer used, the top first, in
// a column right of `view`. Returns the column's extent.
TExtent AppendLegend(std::string& out, const TExtent& view, const std::vector<uint8_t>& layers) {
  // The row height is 1/28 of the view's longer side. For example, a 2800 mil view gives 100 mil
  // rows, and three layers make a column 900 by 400 mils: one row for each layer plus one spare.
  const double row = std::max(view.Width(), view.Height()) / 28;
  TExtent legend;
  legend.Add(view.Right, view.Top, 0);
  legend.Add(view.Right + row * 9, view.Top - row * (static_cast<double>(layers.size()) + 1), 0);
  out += "<g id=\"legend\" font-size=\"";
  svg::AppendMils(out, row * 0.6);
  out += "\">\n";
  // The first row sits one row below the view's top; each swatch spans 0.6 of a row from its y.
  double y = view.Top - row;
  for (uint8_t id : layers) {
    TExtent swatch;
    swatch.Add(view.Right + row * 0.5, y, 0);
    swatch.Add(view.Right + row * 1.3, y + row * 0.6, 0);
    AppendBox(out, swatch, svg::LayerColour(id), " stroke=\"#808080\"");
    out += "<text class=\"t\"";
    svg::AppendLengthAttribute(out, "x", view.Right + row * 1.7);
    out += " y=\"";
    svg::AppendY(out, y);
    out += "\" fill=\"";
    out += kLegendText;
    out += "\">";
    out += morvik::LayerName(id);
    out += "</text>\n";
    y -= row;
  }
  out += "</g>\n";
  return legend;
}

// Each layer's group, its objects drawn again one at a time.
void WriteLayerGroups(std::ostream& stream, std::string& out, morvik::TDocument& document,
                      const svg::TLayerIndex& index) {
  TCanvas canvas;
  for (uint8_t id : svg::LayerDrawingOrder()) {
    const std::vector<uint32_t>& objects = index.Objects[id];
    if (objects.empty()) continue;
    const std::string_view colour = svg::LayerColour(id);
    out += "<g id=\"layer-";
    out += morvik::LayerName(id);
    out += "\" fill=\"";
    out += colour;
    out += "\" stroke=\"";
    out += colour;
    // Copper is seen through from above, so what lies below still shows.
    out += svg::IsCopperLayer(id) ? "\" opacity=\"0.85\">\n" : "\">\n";
    for (uint32_t handle : objects) {
      // The handles come from an index built from this same document, so Find is dereferenced
      // without a check.
      const TObject& object = *document.Find(handle);
      svg::DrawerOfKind(object.Kind)(object, canvas);
      out += canvas.Elements(id);
      // Without Clear, the next object's output would repeat this one's elements.
      canvas.Clear();
      svg::Spill(stream, out);
    }
    out += "\n</g>\n";
  }
}

// Outline and objects with a margin around them; a board with neither
// shows an empty square at the origin.
TExtent ViewOf(const TExtent& outline, const TExtent& drawn) {
  TExtent view = outline;
  view.Add(drawn);
  // With no outline and nothing drawn, the view is a 1000 mil square centred on the origin.
  if (view.Empty) view.Add(0, 0, kEmptyBoardSize / 2);
  // The margin is at least 20 mils and otherwise 4% of the longer side; a 2000 mil board gets 80
  // mils.
  const double margin = std::max(20 * kMil, std::max(view.Width(), view.Height()) * 0.04);
  TExtent framed;
  framed.Add(view.Left, view.Bottom, margin);
  framed.Add(view.Right, view.Top, margin);
  return framed;
}

void AppendHeader(std::string& out, const TExtent& all, const std::string& title) {
  // The longer side becomes 1600 pixels: an extent of 4000 by 3000 mils yields width 1600 and
  // height 1200.
  const double scale = kPictureSize / std::max(all.Width(), all.Height());
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
  out += " width=\"" + std::to_string(std::lround(all.Width() * scale)) + "\"";
  out += " height=\"" + std::to_string(std::lround(all.Height() * scale)) + "\"";
  out += " viewBox=\"";
  svg::AppendX(out, all.Left);
  out += ' ';
  svg::AppendY(out, all.Top);
  out += ' ';
  svg::AppendMils(out, all.Width());
  out += ' ';
  svg::AppendMils(out, all.Height());
  out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n<title>";
  out += svg::XmlNameText(title);
  // The classes a, s, t and z are for the drawers' elements; t also styles the legend's text.
  out += "</title>\n<style>.a{fill:none}.s,.t{stroke:none}.z{fill-opacity:0.3}"
         ".t{font-family:'DejaVu Sans Mono',monospace;white-space:pre}</style>\n";
}

}  // namespace

void WriteBoardSvg(std::ostream& stream) {
  morvik::TDocument& document = morvik::TDocument::Instance();
  const svg::TLayerIndex index = svg::IndexLayers(document, svg::DrawerOfKind);
  const TObject* board = document.Find(document.BoardHandle());
  const TExtent outline = svg::SettingsOutline(board);
  const TExtent view = ViewOf(outline, index.Drawn);
  std::string legend;
  TExtent all = view;
  // The legend is built first because the header's size needs the whole extent; it is appended
  // after the layer groups so that it draws above them.
  all.Add(AppendLegend(legend, view, UsedLayersTopFirst(index)));

  std::string out;
  // With no board object, the title is empty.
  AppendHeader(out, all, board ? board->Text("BoardInfo.2") : std::string());
  AppendBox(out, all, kBackground);
  if (!outline.Empty) AppendBox(out, outline, kBoardColour, " id=\"board-outline\"");
  WriteLayerGroups(stream, out, document, index);
  out += legend;
  if (!outline.Empty) {
    // The board's edge above everything, so that no copper hides it.
    std::string edge = " id=\"board-edge\" stroke=\"";
    edge += kBoardEdge;
    edge += '"';
    svg::AppendLengthAttribute(edge, "stroke-width", 5 * kMil);
    AppendBox(out, outline, "none", edge);
  }
  out += "</svg>\n";
  svg::Spill(stream, out, 0);
}

std::string BoardSvg() {
  std::ostringstream text;
  WriteBoardSvg(text);
  return std::move(text).str();
}

bool WriteBoardSvg(std::ostream& out, std::string& error) {
  try {
    WriteBoardSvg(out);
    // Stream failures do not throw here, so the stream's state is checked after writing.
    if (out) return true;
    error = "cannot write the picture";
  } catch (const std::exception& e) {
    error = std::string("cannot make the picture: ") + e.what();
  }
  return false;
}

}  // namespace pcb9host
