/*
 * Makes the Excellon drill files from the board's pads and vias. ForEachHole visits the live pads
 * and vias on the board, and HoleOf turns each one into a THole holding its diameter, plating and
 * span of stack positions. DrillFiles makes one file per distinct plated span, plus one non-plated
 * file. WriteDrillFile picks holes back out through InFile, so both depend on the same THole
 * values. Each file first declares its tools, one per diameter and via flag, then lists every hole
 * under its tool, measured from the board origin.
 */
#include "DrillFiles.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "Kinds.h"

namespace pcb9host::fab {

namespace {

using morvik::TObject;

// A hole: its diameter and the file it belongs to.
struct THole {
  int64_t Diameter = 0;
  // Positions in board.Stack, where 0 is the top copper; a pad always spans the whole stack.
  size_t First = 0, Last = 0;
  // Only a pad can be non-plated; a via keeps this default.
  bool Plated = true;
  bool Via = false;
};

// Clamps a negative code to 0 before the search, and returns `fallback` for a code that is not in
// the stack.
size_t PositionOf(const TFabBoard& board, int64_t layer, size_t fallback) {
  const auto at = std::find(board.Stack.begin(), board.Stack.end(), static_cast<unsigned>(std::max<int64_t>(layer, 0)));
  return at == board.Stack.end() ? fallback : static_cast<size_t>(at - board.Stack.begin());
}

// The hole an object drills, if any.
bool HoleOf(const TFabBoard& board, const TObject& object, THole& hole) {
  if (object.Kind != morvik::kKindPad && object.Kind != morvik::kKindVia) return false;
  hole.Diameter = object.Int("HoleSize");
  if (hole.Diameter <= 0) return false;
  // The stack must hold at least one layer, because the bottom position is its size minus one.
  const size_t bottom = board.Stack.size() - 1;
  hole.First = 0;
  hole.Last = bottom;
  hole.Via = object.Kind == morvik::kKindVia;
  if (hole.Via) {
    // An unknown start layer places the via at the top, and an unknown end layer places it at the
    // bottom.
    hole.First = PositionOf(board, object.Int("StartLayer"), 0);
    hole.Last = PositionOf(board, object.Int("EndLayer"), bottom);
    if (hole.First > hole.Last) std::swap(hole.First, hole.Last);
    // A via whose ends land on one position is drilled through; e.g. start and end both at
    // position 2 become 0..bottom.
    if (hole.First == hole.Last) hole.First = 0, hole.Last = bottom;
    return true;
  }
  hole.Plated = !IsBareHole(object);
  return true;
}

// Every non-plated hole goes to the single non-plated file whatever its span, while a plated hole
// needs the file's exact span.
bool InFile(const THole& hole, const TDrillFile& file) {
  return hole.Plated == file.Plated && (!file.Plated || (hole.First == file.First && hole.Last == file.Last));
}

template <typename TVisit>
void ForEachHole(const TFabBoard& board, TVisit visit) {
  for (const TObject& object : board.Doc.Objects()) {
    THole hole;
    if ((object.Kind == morvik::kKindPad || object.Kind == morvik::kKindVia) && IsOnBoard(object, board.Doc) &&
        HoleOf(board, object, hole))
      visit(object, hole);
  }
}

// Subtracts the origin's X, or its Y when `y` is set, then prints millimetres to four decimals;
// diameters pass no origin.
std::string Mm(double units, const TOrigin* origin = nullptr, bool y = false) {
  if (origin) units -= static_cast<double>(y ? origin->Y : origin->X);
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", units * kMmPerUnit);
  return text;
}

}  // namespace

std::vector<TDrillFile> DrillFiles(const TFabBoard& board) {
  const size_t bottom = board.Stack.size() - 1;
  std::set<std::pair<size_t, size_t>> pairs;
  bool nonPlated = false;
  ForEachHole(board, [&](const TObject&, const THole& hole) {
    if (hole.Plated)
      pairs.insert({hole.First, hole.Last});
    else
      nonPlated = true;
  });
  std::vector<TDrillFile> files;
  // The set orders spans by first and then last position, so the files come out in that order.
  for (const auto& [first, last] : pairs) {
    const bool through = first == 0 && last == bottom;
    const std::string span = std::to_string(first + 1) + "," + std::to_string(last + 1);
    // E.g. on a four-layer stack, span 0..1 gives "Plated,1,2,Blind" and drill-plated-l1-l2.drl,
    // while span 1..2 gives Buried.
    const char* kind = through ? "PTH" : first == 0 || last == bottom ? "Blind" : "Buried";
    files.push_back({through ? "drill-plated.drl"
                             : "drill-plated-l" + std::to_string(first + 1) + "-l" + std::to_string(last + 1) + ".drl",
                     "Plated," + span + "," + kind, first, last, true});
  }
  if (nonPlated)
    files.push_back({"drill-nonplated.drl", "NonPlated,1," + std::to_string(bottom + 1) + ",NPTH", 0, bottom, false});
  return files;
}

void WriteDrillFile(std::ostream& out, const TFabBoard& board, const TDrillFile& file) {
  // The tools first: every diameter and what its holes are for.
  std::set<std::pair<int64_t, bool>> tools;  // diameter, via
  ForEachHole(board, [&](const TObject&, const THole& hole) {
    if (InFile(hole, file)) tools.insert({hole.Diameter, hole.Via});
  });
  out << "M48\n; #@! TF.GenerationSoftware,pcb9,pcb9-host,1.0\n; #@! TF.CreationDate," << board.CreationDate
      << "\n; #@! TF.FileFunction," << file.Function << "\nFMAT,2\nMETRIC\n";
  int number = 1;
  for (const auto& [diameter, via] : tools) {
    // "Plated,PTH," and the like: the file function's first and last items.
    const std::string kind = file.Function.substr(file.Function.rfind(',') + 1);
    out << "; #@! TA.AperFunction," << (file.Plated ? "Plated," : "NonPlated,") << kind << ','
        << (via ? "ViaDrill" : "ComponentDrill") << "\nT" << number++ << 'C' << Mm(static_cast<double>(diameter))
        << '\n';
  }
  out << "%\nG90\nG05\n";
  number = 1;
  // Numbering restarts at 1 over the same set, so each T here matches the tool declared in the
  // header.
  for (const auto& tool : tools) {
    out << 'T' << number++ << '\n';
    // Walks every object again for each tool, so the holes come out grouped by tool and, within a
    // tool, in document order.
    ForEachHole(board, [&](const TObject& object, const THole& hole) {
      if (!InFile(hole, file) || hole.Diameter != tool.first || hole.Via != tool.second) return;
      out << 'X' << Mm(static_cast<double>(object.Int("X")), &board.Origin) << 'Y'
          << Mm(static_cast<double>(object.Int("Y")), &board.Origin, true) << '\n';
    });
  }
  out << "M30\n";
}

}  // namespace pcb9host::fab
