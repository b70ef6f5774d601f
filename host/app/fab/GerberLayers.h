#pragma once
// The image of one layer of the board as a Gerber X2 file.
#include <ostream>
#include <string>
#include <vector>

#include "FabLayers.h"
#include "FabRules.h"

namespace pcb9host::fab {

// What every layer's file reads besides the document.
struct TFabBoard {
  morvik::TDocument& Doc;
  TOrigin Origin;
  std::vector<unsigned> Stack;  // copper layers, top first
  TFabRules Rules;
  std::string CreationDate;    // "2026-12-12T13:00:00+00:00"
};

TFabBoard ReadFabBoard(morvik::TDocument& document, std::string creationDate);

void WriteGerberLayer(std::ostream& out, const TFabBoard& board, const TFabLayer& layer);

// Whether a via reaches copper layer `id` of the stack: through vias every
// layer, blind and buried ones the layers from their start to their end.
// A pad whose hole takes the whole of it and that has no net: a hole
// drilled without plating, with no copper around it.
bool IsBareHole(const morvik::TObject& pad);

bool ViaSpans(const TFabBoard& board, const morvik::TObject& via, unsigned id);

}  // namespace pcb9host::fab
