/*
 * Writes the assembly house's CSV files from the placed parts. The BOM turns each part into a
 * plain designator, comment and pattern record, groups them through BomGroups and writes one row
 * per group. The placement file keeps one side's parts, sorts them naturally by designator and
 * writes one row each. Every text passes through CsvField, every number through Fixed, and
 * WriteRow ends each row with CRLF.
 */
#include "AssemblyFiles.h"

#include <algorithm>
#include <cstdio>

#include "BomGroups.h"
#include "Dump.h"

namespace pcb9host::fab {

namespace {

// Joins fields with commas and never quotes them, so each field must already be escaped by
// CsvField or be a number or fixed header.
void WriteRow(std::ostream& out, std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) out << ',';
    out << field;
    first = false;
  }
  out << "\r\n";
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // No "-0.000" for a value that rounds to nothing.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

}  // namespace

std::string CsvField(std::string_view latin1) {
  std::string plain;
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    plain += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  // Only the first byte is checked; e.g. "=SUM(A1)" becomes "'=SUM(A1)".
  if (!plain.empty() && (plain[0] == '=' || plain[0] == '+' || plain[0] == '@')) plain.insert(0, 1, '\'');
  std::string text = Latin1ToUtf8(plain);
  // Only a comma or quote needs quoting here, because line breaks are already "?"; e.g. a"b is
  // written as "a""b" and 10k,1% as "10k,1%".
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void WriteBomCsv(std::ostream& out, const std::vector<TPlacedPart>& parts) {
  std::vector<TBomPart> bom;
  bom.reserve(parts.size());
  for (const TPlacedPart& part : parts) bom.push_back({part.Designator, part.Comment, part.Pattern});
  WriteRow(out, {"Quantity", "Designators", "Comment", "Pattern"});
  // A group of two or more designators is joined as "R2, R10", which holds a comma, so that field
  // comes out quoted.
  for (const TBomGroup& group : BomGroups(bom))
    WriteRow(out, {std::to_string(group.Designators.size()), CsvField(JoinDesignators(group.Designators)),
                   CsvField(group.Comment), CsvField(group.Pattern)});
}

void WritePlacementCsv(std::ostream& out, const std::vector<TPlacedPart>& parts, bool bottom) {
  WriteRow(out, {"Designator", "Comment", "Pattern", "X (mm)", "Y (mm)", "Rotation", "Side"});
  std::vector<const TPlacedPart*> side;
  for (const TPlacedPart& part : parts)
    if (part.Bottom == bottom) side.push_back(&part);
  // NaturalLess treats only identical texts as equivalent, so only duplicate designators fall back
  // to document order through the stable sort.
  std::stable_sort(side.begin(), side.end(), [](const TPlacedPart* a, const TPlacedPart* b) {
    return NaturalLess(a->Designator, b->Designator);
  });
  for (const TPlacedPart* p : side) {
    const TPlacedPart& part = *p;
    // Rotations of 359.9995 and above would print as "360.000" at three decimals, so they are
    // written as 0; e.g. 359.9997 gives "0.000".
    WriteRow(out, {CsvField(part.Designator), CsvField(part.Comment), CsvField(part.Pattern),
                   Fixed(part.XMm, 4), Fixed(part.YMm, 4), Fixed(part.Rotation >= 359.9995 ? 0 : part.Rotation, 3),
                   bottom ? "Bottom" : "Top"});
  }
}

}  // namespace pcb9host::fab
