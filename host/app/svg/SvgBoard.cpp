/*
 * Decides which objects the board views show, reads the board's outline from its settings, and
 * passes buffered view text on to a stream in chunks. IndexLayers walks the document once,
 * skipping kinds without a drawer and objects IsShownOnBoard rejects. It draws each remaining
 * object into one canvas reused for all of them, records the handle under every touched layer that
 * got elements, and clears the canvas for the next object.
 */
#include "SvgBoard.h"

#include "Kinds.h"

namespace pcb9host::svg {

using morvik::TObject;

bool IsShownOnBoard(const TObject& object, morvik::TDocument& document) {
  if (object.Deleted) return false;
  const uint32_t board = document.BoardHandle();
  if (object.Container == board) return true;
  // A text with no container is judged through its OwnerComponent, and counts only as that
  // component's name or comment text with the matching flag set.
  const bool looseText = object.Container == 0 && object.Kind == morvik::kKindText;
  const auto handle = static_cast<uint32_t>(looseText ? object.Int("OwnerComponent") : object.Container);
  const TObject* component = handle ? document.Find(handle) : nullptr;
  if (!component || component->Kind != morvik::kKindComponent || component->Deleted ||
      component->Container != board)
    return false;
  if (!looseText) return true;
  return (component->Int("NameText") == object.Handle && component->Int("NameFlag") != 0) ||
         (component->Int("CommentText") == object.Handle && component->Int("CommentFlag") != 0);
}

TExtent SettingsOutline(const TObject* board) {
  TExtent outline;
  if (!board) return outline;
  const double x = static_cast<double>(board->Int("BoardInfo.4")), y = static_cast<double>(board->Int("BoardInfo.5"));
  const double w = static_cast<double>(board->Int("BoardInfo.6")), h = static_cast<double>(board->Int("BoardInfo.7"));
  if (w <= 0 || h <= 0) return outline;
  outline.Add(x, y, 0);
  outline.Add(x + w, y + h, 0);
  return outline;
}

void Spill(std::ostream& out, std::string& text, size_t keep) {
  // Text shorter than keep stays buffered; a call with keep 0 writes whatever is left.
  if (text.size() < keep) return;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  text.clear();
}

TLayerIndex IndexLayers(morvik::TDocument& document, TDrawObject (*drawerOf)(uint8_t kind)) {
  TLayerIndex index;
  TCanvas canvas;
  for (const TObject& object : document.Objects()) {
    const TDrawObject draw = drawerOf(object.Kind);
    if (!draw || !IsShownOnBoard(object, document)) continue;
    draw(object, canvas);
    for (uint8_t id : canvas.Touched())
      if (!canvas.Elements(id).empty()) index.Objects[id].push_back(object.Handle);
    canvas.Clear();
  }
  index.Drawn = canvas.Extent();
  return index;
}

}  // namespace pcb9host::svg
