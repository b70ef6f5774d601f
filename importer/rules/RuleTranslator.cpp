/*
 * Builds the rule translation dialog from a constant table of controls, fills its eight check
 * boxes from a classifier, runs the form and writes the boxes back. kFormRows holds each control's
 * layout at the index of its TTranslatorControl value. kFamilyChoices pairs each check box with a
 * rule family and its design caption. ChooseRuleFamilies calls PrepareChoices, then Run, then
 * ApplyChoices; ApplyChoices runs only when PrepareChoices found some family with more than
 * kRulesWithoutDialog rules.
 */
#include "RuleTranslator.h"

#include <cstring>
#include <memory>
#include <string>

#include "client/ClientServices.h"
#include "hostapi/PcbApi.h"
#include "TranslatorBoxes.h"

namespace pcb9 {

namespace {

using platform::TControlKind;
using platform::TFormControl;

// One control of the form as designed. Positions in pixels at 96 pixels per
// inch, relative to the parent; the form's own are its place on the screen
// and its client area.
struct TControlRow {
  TTranslatorControl Control;
  const char* Name;
  TControlKind Kind;
  // Index of the parent's row in kFormRows, or kNoParent for the form itself.
  int Parent;
  int Left, Top, Width, Height;
  const char* Caption;
  // Counted from 0 among controls that share a parent.
  int TabOrder;
  bool IsDefault;
};

constexpr int kNoParent = -1;

// A check box's Name and design caption as zero-terminated texts (the
// table's views are of string literals).
struct TBoxTexts {
  const char* Name;
  const char* Caption;
};
// The index follows the order of kTranslatorBoxes. Because kFormRows is constexpr, an index past
// the table's eight entries fails in constant evaluation rather than at run time.
constexpr TBoxTexts Box(size_t i) {
  return {kTranslatorBoxes[i].Name.data(), kTranslatorBoxes[i].DesignCaption.data()};
}

// Rows must stay in TTranslatorControl order, because Controls_ and the form index are looked up
// by that value.
constexpr TControlRow kFormRows[] = {
    {kTranslatorForm, "DesignRuleTranslator", TControlKind::Form, kNoParent, 231, 158, 508, 248,
     "Design Rule Translation ", 0, false},
    {kButton1, "Button1", TControlKind::Button, kTranslatorForm, 347, 219, 75, 24, "OK", 0, true},
    {kButton2, "Button2", TControlKind::Button, kTranslatorForm, 427, 219, 75, 24, "Help", 1,
     false},
    {kPageControl1, "PageControl1", TControlKind::PageControl, kTranslatorForm, 5, 5, 497, 209, "",
     2, false},
    // The one page fills its page control.
    {kTabSheet1, "TabSheet1", TControlKind::Page, kPageControl1, 0, 0, 497, 209, "Rules", 0, false},
    {kLabel1, "Label1", TControlKind::Label, kTabSheet1, 7, 8, 445, 39,
     "During the conversion process Corvex Designer will create design rules for the "
     "appropriate RER 2.8 option or attribute. This dialog allows you to control which rule "
     "types are automatically created. For certain designs it can be more efficient to define "
     "rules manually.",
     0, false},
    {kGroupBox2, "GroupBox2", TControlKind::GroupBox, kTabSheet1, 7, 54, 242, 118,
     "Manufacturing rules", 0, false},
    {kGroupBox1, "GroupBox1", TControlKind::GroupBox, kTabSheet1, 260, 54, 220, 118,
     "Routing rules", 1, false},
    // The eight check boxes, named and captioned as TranslatorBoxes.h says.
    {kRoutingTrackWidthCheckbox, Box(0).Name, TControlKind::CheckBox, kGroupBox1, 11, 18, 200, 17,
     Box(0).Caption, 0, false},
    {kRoutingViaSizeCheckBox, Box(1).Name, TControlKind::CheckBox, kGroupBox1, 11, 40, 200, 17,
     Box(1).Caption, 1, false},
    {kRoutingTechologyCheckBox, Box(2).Name, TControlKind::CheckBox, kGroupBox1, 11, 63, 200, 17,
     Box(2).Caption, 2, false},
    {kRoutingPriorityCheckBox, Box(3).Name, TControlKind::CheckBox, kGroupBox1, 11, 85, 200, 17,
     Box(3).Caption, 3, false},
    {kSolderMaskCheckBox, Box(4).Name, TControlKind::CheckBox, kGroupBox2, 11, 19, 226, 17,
     Box(4).Caption, 0, false},
    {kPasteMaskExpansionCheckBox, Box(5).Name, TControlKind::CheckBox, kGroupBox2, 12, 41, 226, 17,
     Box(5).Caption, 1, false},
    {kPowerGndExpCheckBox, Box(6).Name, TControlKind::CheckBox, kGroupBox2, 12, 64, 226, 17,
     Box(6).Caption, 2, false},
    {kPowerGndConnCheckBox, Box(7).Name, TControlKind::CheckBox, kGroupBox2, 12, 86, 226, 17,
     Box(7).Caption, 3, false},
};

// Needs one row per control, with each row's Control equal to its place; for example, row 4 must
// carry the control whose value is 4.
constexpr bool RowsInControlOrder() {
  if (std::size(kFormRows) != kTranslatorControlCount) return false;
  for (size_t i = 0; i < std::size(kFormRows); ++i)
    if (static_cast<size_t>(kFormRows[i].Control) != i) return false;
  return true;
}
static_assert(RowsInControlOrder(), "controls are looked up by their place");

}  // namespace

// Captions are read from kFormRows by the check box's value, which relies on the order checked
// above. Each entry's position is also its slot in Counts_.
const std::array<TFamilyChoice, kRuleFamilyCount> kFamilyChoices = {{
    {kRoutingTrackWidthCheckbox, TRuleFamily::TrackWidth, kFormRows[kRoutingTrackWidthCheckbox].Caption},
    {kRoutingViaSizeCheckBox, TRuleFamily::ViaSize, kFormRows[kRoutingViaSizeCheckBox].Caption},
    {kRoutingTechologyCheckBox, TRuleFamily::Topology, kFormRows[kRoutingTechologyCheckBox].Caption},
    {kRoutingPriorityCheckBox, TRuleFamily::Priority, kFormRows[kRoutingPriorityCheckBox].Caption},
    {kSolderMaskCheckBox, TRuleFamily::SolderMaskExpansion, kFormRows[kSolderMaskCheckBox].Caption},
    {kPasteMaskExpansionCheckBox, TRuleFamily::PasteMaskExpansion,
     kFormRows[kPasteMaskExpansionCheckBox].Caption},
    {kPowerGndExpCheckBox, TRuleFamily::PlaneExpansion, kFormRows[kPowerGndExpCheckBox].Caption},
    {kPowerGndConnCheckBox, TRuleFamily::PlaneConnect, kFormRows[kPowerGndConnCheckBox].Caption},
}};

// Check boxes start checked and every other control starts unchecked. The window style and font
// are set on the form's entry only, after the copy.
std::vector<TFormControl> TranslatorForm() {
  std::vector<TFormControl> controls;
  controls.reserve(std::size(kFormRows));
  for (const TControlRow& row : kFormRows) {
    TFormControl control;
    control.Name = row.Name;
    control.Kind = row.Kind;
    control.Parent = row.Parent;
    control.Left = row.Left;
    control.Top = row.Top;
    control.Width = row.Width;
    control.Height = row.Height;
    control.Caption = row.Caption;
    control.TabOrder = row.TabOrder;
    control.Checked = row.Kind == TControlKind::CheckBox;
    control.IsDefault = row.IsDefault;
    controls.push_back(std::move(control));
  }
  // Valid because the form's row sits at index kTranslatorForm.
  TFormControl& form = controls[kTranslatorForm];
  form.Style = kTranslatorWindowStyle;
  form.ExStyle = kTranslatorWindowExStyle;
  form.FontName = kTranslatorFontName;
  form.FontHeight = kTranslatorFontHeight;
  return controls;
}

TDesignRuleTranslator::TDesignRuleTranslator(TClassifier& Classifier)
    : Classifier_(Classifier), Controls_(TranslatorForm()) {}

// Returns true when some family has more than kRulesWithoutDialog rules. For example, TrackWidth
// with 12 rules gives an enabled box captioned "Create 12 routing track width rules", and 12 > 10
// makes the dialog wanted. A count of 0 disables its box.
bool TDesignRuleTranslator::PrepareChoices() {
  bool wanted = false;
  for (size_t i = 0; i < kFamilyChoices.size(); ++i) {
    const TFamilyChoice& choice = kFamilyChoices[i];
    const int32_t count = Classifier_.CountRules(choice.Family);
    Counts_[i] = count;
    TFormControl& box = Controls_[choice.CheckBox];
    box.Enabled = count != 0;
    // Replaces the default checked state with the classifier's current switch.
    box.Checked = Classifier_.Switch(choice.Family);
    box.Caption = "Create " + std::to_string(count) + " " + choice.DesignCaption;
    // The short-circuit only skips the comparison; every family still gets its count, enabled
    // state and caption.
    wanted = wanted || count > kRulesWithoutDialog;
  }
  return wanted;
}

// Writes back every box's state, disabled boxes included.
void TDesignRuleTranslator::ApplyChoices() {
  for (const TFamilyChoice& choice : kFamilyChoices)
    Classifier_.SetSwitch(choice.Family, Controls_[choice.CheckBox].Checked);
}

void TDesignRuleTranslator::Button2Click() {
  // The host takes the parameters as a buffer of the size it is told.
  const auto buffer = std::make_unique<char[]>(kHelpBufferSize);
  // The buffer from make_unique<char[]> starts zeroed and strncpy writes at most size - 1 bytes,
  // so the last byte always stays a terminator.
  std::strncpy(buffer.get(), kHelpParameters, kHelpBufferSize - 1);
  PcbApi_SendCommand(kHelpCommand, static_cast<const char*>(buffer.get()), kHelpBufferSize,
                     int32_t{0});
}

void TDesignRuleTranslator::Run(bool Show) {
  // With no top-level window of that class, the desktop window owns the form.
  platform::TWindow owner = platform::FindTopLevelWindow(kTranslatorOwnerClass);
  if (!owner) owner = platform::DesktopWindow();
  // The modal result does not matter: OK and the close box apply alike.
  platform::RunModalForm(owner, Controls_, Show, [this](int control) {
    // Only the Help button has a handler; any other control's click is ignored here.
    if (control == kButton2) Button2Click();
  });
}

void TDesignRuleTranslator::ChooseRuleFamilies(TClassifier& Classifier) {
  TDesignRuleTranslator dialog(Classifier);
  const bool wanted = dialog.PrepareChoices();
  // In test mode no window may appear; the host still learns of the form.
  dialog.Run(wanted && !IsTestMode());
  // With no family above the threshold, the classifier's switches are left unchanged, even though
  // the form was still passed to Run with Show false.
  if (wanted) dialog.ApplyChoices();
}

}  // namespace pcb9
