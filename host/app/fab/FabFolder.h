#pragma once
// `--fab DIR`: every file a board house and an assembly house take, made
// from the imported document into one folder: a Gerber X2 file per layer
// in use, the Excellon drill files, the Gerber job file, the bill of
// materials and the placement per side. Each file is written whole through
// an output file (never through a link, never half-written).
#include <string>

#include "Dump.h"

namespace pcb9host::fab {

// Writes the files into `folder` (made when missing); false with `error`
// set when one cannot be made, `summary` says what was written.
bool WriteFabFolder(const std::string& folder, std::string& summary, std::string& error);

}  // namespace pcb9host::fab
