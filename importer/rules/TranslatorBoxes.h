#pragma once
// The rule translator dialog's eight check boxes as a user meets them: each
// box's Name in the form and its design caption, in the order of the
// classifier's counts, and the count above which the dialog is shown.
// Header-only, so that a host names the boxes as the dialog does.
#include <array>
#include <cstdint>
#include <string_view>

namespace pcb9 {

struct TTranslatorBox {
  std::string_view Name;           // the control's Name in the form
  std::string_view DesignCaption;  // "routing track width rules"
};

inline constexpr std::array<TTranslatorBox, 8> kTranslatorBoxes = {{
    {"RoutingTrackWidthCheckbox", "routing track width rules"},
    {"RoutingViaSizeCheckBox", "routing via size rules"},
    {"RoutingTechologyCheckBox", "routing topology rules"},
    {"RoutingPriorityCheckBox", "routing priority rules"},
    {"SolderMaskCheckBox", "solder mask expansion rules"},
    {"PasteMaskExpansionCheckBox", "paste mask expansion rules"},
    {"PowerGndExpCheckBox", "power ground expansion rules"},
    {"PowerGndConnCheckBox", "power ground connect style rules"},
}};

// More rules than this in some family make the dialog worth showing.
inline constexpr int32_t kRulesWithoutDialog = 10;

}  // namespace pcb9
