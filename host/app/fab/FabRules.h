#pragma once
// The board's rules that shape its manufacturing files: the solder mask and
// paste expansions (the board's, and a pad's own where a rule names it)
// and the clearance around what a plane does not connect to.
#include <cstdint>
#include <map>
#include <string>

#include "Document.h"

namespace pcb9host::fab {

struct TExpansion {
  int64_t Board = 0;
  std::map<std::string, int64_t> ByPad;  // "R1-2", "Free-3": a pad's own rule
  int64_t Of(const std::string& pad) const {
    const auto found = ByPad.find(pad);
    return found == ByPad.end() ? Board : found->second;
  }
};

struct TFabRules {
  TExpansion SolderMask, Paste;
  int64_t PlaneClearance = 0;
};

TFabRules ReadFabRules(morvik::TDocument& document);

// "HasPad('R1-2')" -> "R1-2" ("''" inside for a quote); empty for any
// other scope.
std::string PadOfScope(const std::string& scope);

}  // namespace pcb9host::fab
