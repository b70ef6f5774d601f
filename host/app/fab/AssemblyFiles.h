#pragma once
// The assembly house's files: the bill of materials (one row per group of
// components with the same comment and pattern) and the placement of the
// components of one side, as CSV (RFC 4180: CRLF line ends, a field quoted
// when it holds a comma, quote or line break, its quotes doubled).
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "FabDocument.h"

namespace pcb9host::fab {

// One CSV field: the board's Latin-1 text in UTF-8, control characters as
// "?" so that no line break or escape leaves a field, a leading "=", "+"
// or "@" behind an apostrophe so that no spreadsheet takes it for a
// formula, quoted where RFC 4180 needs it.
std::string CsvField(std::string_view latin1);

void WriteBomCsv(std::ostream& out, const std::vector<TPlacedPart>& parts);
void WritePlacementCsv(std::ostream& out, const std::vector<TPlacedPart>& parts, bool bottom);

}  // namespace pcb9host::fab
