#pragma once
// Excellon drill files, metric, with X2 attributes in "; #@! " comments:
// plated holes through the board (pads and through vias), blind and buried
// vias in a file per pair of copper layers, and non-plated holes (pads
// whose hole takes the whole pad and that carry no net, as the KiCad export
// takes them).
#include <ostream>
#include <string>
#include <vector>

#include "GerberLayers.h"

namespace pcb9host::fab {

struct TDrillFile {
  std::string File;      // "drill-plated.drl"
  std::string Function;  // "Plated,1,2,PTH"
  size_t First = 0, Last = 0;  // positions in the copper stack (0 = top)
  bool Plated = true;
};

// The drill files the board needs: only those that have holes.
std::vector<TDrillFile> DrillFiles(const TFabBoard& board);

void WriteDrillFile(std::ostream& out, const TFabBoard& board, const TDrillFile& file);

}  // namespace pcb9host::fab
