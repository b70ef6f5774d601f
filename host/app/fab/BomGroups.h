#pragma once
// The bill of materials' rows: components grouped by their comment and
// pattern (both compared exactly), each group's designators in natural
// order ("R2" before "R10"), the groups in the natural order of their first
// designators. Works on plain texts, so that every writer of a parts list
// (CSV, the board viewer) groups alike.
#include <string>
#include <string_view>
#include <vector>

namespace pcb9host::fab {

struct TBomPart {
  std::string Designator;
  std::string Comment;
  std::string Pattern;
};

struct TBomGroup {
  std::string Comment;
  std::string Pattern;
  std::vector<std::string> Designators;  // natural order, duplicates kept
};

// Natural order of two texts: runs of digits compare by their value (with
// fewer leading zeros first between equal values), everything else byte by
// byte. A strict weak order whatever the texts hold.
bool NaturalLess(std::string_view a, std::string_view b);

std::vector<TBomGroup> BomGroups(const std::vector<TBomPart>& parts);

// "R2, R10": a group's designators as the list shows them.
std::string JoinDesignators(const std::vector<std::string>& designators);

}  // namespace pcb9host::fab
