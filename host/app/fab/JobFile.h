#pragma once
// The Gerber job file (.gbrjob): JSON that lists the board's Gerber files
// with their functions and polarities, and gives the board's size and
// copper layer count.
#include <ostream>
#include <vector>

#include "GerberLayers.h"

namespace pcb9host::fab {

void WriteJobFile(std::ostream& out, const TFabBoard& board, const std::vector<TFabLayer>& layers);

}  // namespace pcb9host::fab
