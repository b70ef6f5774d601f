#pragma once
// The Gerber files of a board: one per layer in use, each with its file
// name, its .FileFunction and polarity and what goes on it; and the copper
// stack, top to bottom, that copper positions and via spans are read from.
#include <array>
#include <string>
#include <vector>

#include "FabDocument.h"

namespace pcb9host::fab {

enum class TLayerRole { Copper, Plane, SolderMask, Paste, Legend, Mechanical, Outline };

struct TFabLayer {
  TLayerRole Role;
  unsigned Id;          // host layer id (the keep-out layer for the outline)
  std::string File;     // "copper-l1-top.gbr"
  std::string Function; // "Copper,L1,Top,Signal"
  bool Positive = true;
  bool Top = true;      // side of a mask, paste or legend layer
};

// The electrical layers in use, top first: the top and bottom layers
// always, an inner or plane layer when something lies on it or a plane
// carries a net; the order follows the board's layer links.
std::vector<unsigned> CopperStack(morvik::TDocument& document);

// The layers to write, the copper ones top first, then masks, paste,
// legends, mechanical layers and the outline.
std::vector<TFabLayer> FabLayers(morvik::TDocument& document, const std::vector<unsigned>& stack);

bool IsPlaneId(unsigned id);

}  // namespace pcb9host::fab
