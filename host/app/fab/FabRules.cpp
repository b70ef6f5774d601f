/*
 * Reads the board's live rule objects into one TFabRules in a single pass over the document. Mask
 * and paste expansion rules count only when their second scope is everywhere, and then set either
 * the board value or one pad's value. A plane clearance counts only when both scopes are
 * everywhere. A later rule of the same kind overwrites an earlier one.
 */
#include "FabRules.h"

#include <string_view>

#include "Kinds.h"

namespace pcb9host::fab {

namespace {

// An empty scope and "All" both mean the whole board.
bool Everywhere(const std::string& scope) { return scope.empty() || scope == "All"; }

void TakeExpansion(TExpansion& expansion, const morvik::TObject& rule, const char* field) {
  const std::string scope1 = rule.Text("Scope1"), scope2 = rule.Text("Scope2");
  // A rule limited by its second scope, such as a pad against one net, does not give a single
  // expansion, so it is dropped.
  if (!Everywhere(scope2)) return;
  const int64_t value = rule.Int(field);
  if (Everywhere(scope1)) {
    expansion.Board = value;
    return;
  }
  // Any other first scope, one that PadOfScope cannot read as a single pad, is ignored.
  if (const std::string pad = PadOfScope(scope1); !pad.empty()) expansion.ByPad[pad] = value;
}

}  // namespace

std::string PadOfScope(const std::string& scope) {
  constexpr std::string_view kOpen = "HasPad('", kClose = "')";
  // The text must be at least "HasPad('')" long and carry both ends, so "HasPad(" alone gives an
  // empty result.
  if (scope.size() < kOpen.size() + kClose.size() || !scope.starts_with(kOpen) || !scope.ends_with(kClose))
    return {};
  const std::string_view quoted =
      std::string_view(scope).substr(kOpen.size(), scope.size() - kOpen.size() - kClose.size());
  std::string pad;
  for (size_t at = 0; at < quoted.size(); ++at) {
    // A doubled quote stands for one quote, and a lone quote gives an empty result. For example,
    // "a''b" gives "a'b", while "a'b" gives "".
    if (quoted[at] == '\'' && (at + 1 == quoted.size() || quoted[++at] != '\'')) return {};
    pad += quoted[at];
  }
  return pad;
}

TFabRules ReadFabRules(morvik::TDocument& document) {
  TFabRules rules;
  for (const morvik::TObject& rule : document.Objects()) {
    if (rule.Kind != morvik::kKindRule || rule.Deleted) continue;
    switch (rule.Int("RuleKind")) {
      case morvik::kRuleSolderMaskExpansion: TakeExpansion(rules.SolderMask, rule, "SolderMaskExpansion"); break;
      case morvik::kRulePasteMaskExpansion: TakeExpansion(rules.Paste, rule, "PasteMaskExpansion"); break;
      case morvik::kRulePlaneClearance:
        if (Everywhere(rule.Text("Scope1")) && Everywhere(rule.Text("Scope2")))
          rules.PlaneClearance = rule.Int("PlaneExpansion");
        break;
      default: break;
    }
  }
  return rules;
}

}  // namespace pcb9host::fab
