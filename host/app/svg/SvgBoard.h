#pragma once
// What of the document the board's views show (the picture and the
// browser viewer alike): the objects on the board and the board's frame.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "Document.h"
#include "SvgCanvas.h"
#include "SvgPrimitives.h"

namespace pcb9host::svg {

// A shown object: not deleted, and on the board or on a component of the
// board, or the shown designator or comment text of such a component.
bool IsShownOnBoard(const morvik::TObject& object, morvik::TDocument& document);

// The board's outline from its settings: origin (BoardInfo 4, 5) and size
// (BoardInfo 6, 7); empty when the settings give no size.
TExtent SettingsOutline(const morvik::TObject* board);

// Passes the text on to the stream once it has grown past `keep` bytes:
// the views are written as they are made.
void Spill(std::ostream& out, std::string& text, size_t keep = 64 * 1024);

// Which shown objects draw on each layer, in document order, and the
// extent of everything drawn: a first walk over the document that keeps no
// elements, so that a view can then be written layer by layer.
struct TLayerIndex {
  std::array<std::vector<uint32_t>, kLayerCount> Objects;  // handles
  TExtent Drawn;
};

// `drawerOf` gives the drawer of each kind (null: not drawn).
TLayerIndex IndexLayers(morvik::TDocument& document, TDrawObject (*drawerOf)(uint8_t kind));

}  // namespace pcb9host::svg
