/*
 * Lets the user or the command line answer a plug-in's modal form, and records what the form held.
 * AnswerForm picks one way: when names to uncheck are given it clears those boxes silently;
 * otherwise, when both streams are given, TTerminalForm runs a dialogue that toggles boxes by
 * number. With neither, the form is left as it came. Both ways edit the caller's controls in place
 * through the span, so the plug-in sees the changed Checked values. RecordForm copies the caption
 * of control 0 and each check box's name, caption and state.
 */
#include "ModalForm.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "Module.h"
#include "Terminal.h"
#include "TerminalText.h"

namespace pcb9host {

namespace {

constexpr std::string_view kCheckBox = "checkbox", kButton = "button", kLabel = "label",
                           kGroupBox = "groupbox";
// The explanation is wrapped to this many columns.
constexpr size_t kTextWidth = 76;

// A null pointer becomes an empty view, so a control with no Kind, Caption or Name compares as
// empty instead of being read.
std::string_view View(const char* s) { return s ? std::string_view(s) : std::string_view(); }

bool IsCheckBox(const TPlatformFormControl& c) { return View(c.Kind) == kCheckBox; }

// A control's caption, the plug-in's 8-bit text, as one terminal line.
std::string Caption(const TPlatformFormControl& c) { return BoardTerminalText(View(c.Caption)); }

// Words wrapped into lines of at most `width` columns (a longer word stands
// alone), each ended.
std::string Wrapped(const std::string& text, size_t width) {
  // Widths are measured with TerminalWidth, not bytes. For "aa bb cc" at width 5: "aa" starts the
  // line, "bb" fits (2+1+2=5), and "cc" would make 8, so the result is "aa bb\ncc\n". Empty or
  // all-space text gives "".
  std::string out, line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && TerminalWidth(line) + 1 + TerminalWidth(word) > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end;
  }
  return line.empty() ? out : out + line + "\n";
}

// Indexes of the check boxes, which the terminal numbers from 1.
std::vector<size_t> CheckBoxes(std::span<const TPlatformFormControl> controls) {
  // These positions are fixed once per form; box number N on the terminal is controls[boxes[N-1]].
  std::vector<size_t> boxes;
  for (size_t i = 0; i < controls.size(); ++i)
    if (IsCheckBox(controls[i])) boxes.push_back(i);
  return boxes;
}

// The push button other than the default one: Help; -1 when there is none.
int32_t HelpButton(std::span<const TPlatformFormControl> controls) {
  // The first button that is not the default is taken as Help.
  for (size_t i = 0; i < controls.size(); ++i)
    if (View(controls[i].Kind) == kButton && !controls[i].IsDefault) return static_cast<int32_t>(i);
  return -1;
}

// Names must match a box's Name exactly here; disabled boxes keep their state, and names with no
// box are ignored.
void Uncheck(std::span<TPlatformFormControl> controls, const std::vector<std::string>& names) {
  for (TPlatformFormControl& c : controls)
    if (IsCheckBox(c) && c.Enabled &&
        std::find(names.begin(), names.end(), View(c.Name)) != names.end())
      c.Checked = 0;
}

// Holds a span, not a copy, so the caller's controls must outlive the form; each toggle writes
// straight into them.
class TTerminalForm {
 public:
  TTerminalForm(std::span<TPlatformFormControl> controls, std::FILE* in, std::FILE* out,
                TPlatformFormCommand command, void* context)
      : Controls_(controls), Boxes_(CheckBoxes(controls)), In_(in), Out_(out),
        Command_(command), Context_(context) {}

  // An empty line and the end of the input both leave the loop with the boxes as they stand, which
  // counts as pressing OK.
  void Run() {
    Show(true);
    std::string line;
    for (;;) {
      std::fputs("Box number toggles it, h Help, Enter OK: ", Out_);
      std::fflush(Out_);
      if (!ReadLine(In_, line)) break;  // the end of the input presses OK
      const std::string entry = Trimmed(line);
      if (entry.empty()) break;
      if (entry == "h" || entry == "H")
        Help();
      else
        Toggle(entry);
    }
    std::fputc('\n', Out_);
    std::fflush(Out_);
  }

 private:
  // The form's caption and its explanation (the first time), then the boxes
  // numbered in form order under the caption of the group they stand in.
  void Show(bool withText) {
    // Controls_[0] is read as the form's own caption, so an empty form prints nothing at all.
    if (Controls_.empty()) return;
    if (withText) {
      std::fprintf(Out_, "%s\n", Caption(Controls_[0]).c_str());
      for (const TPlatformFormControl& c : Controls_)
        if (View(c.Kind) == kLabel) std::fprintf(Out_, "%s", Wrapped(Caption(c), kTextWidth).c_str());
    }
    // A group's caption is printed only when a box's parent changes and that parent is a group
    // box; -1 makes the first group print.
    int32_t group = -1;
    for (size_t n = 0; n < Boxes_.size(); ++n) {
      const TPlatformFormControl& box = Controls_[Boxes_[n]];
      if (box.Parent != group && IsGroup(box.Parent))
        std::fprintf(Out_, "%s\n", Caption(Controls_[static_cast<size_t>(box.Parent)]).c_str());
      group = box.Parent;
      // Numbers are shown from 1, the same numbering Toggle reads back with n - 1.
      std::fprintf(Out_, "%3zu %s %s%s\n", n + 1, !box.Enabled ? "[-]" : box.Checked ? "[x]" : "[ ]",
                   Caption(box).c_str(), box.Enabled ? "" : " (disabled)");
    }
  }

  // The range check guards Parent values that point outside the form.
  bool IsGroup(int32_t control) const {
    return control >= 0 && static_cast<size_t>(control) < Controls_.size() &&
           View(Controls_[static_cast<size_t>(control)].Kind) == kGroupBox;
  }

  void Help() {
    const int32_t button = HelpButton(Controls_);
    if (button < 0 || !Command_) {
      std::fputs("This form has no Help button.\n", Out_);
      return;
    }
    // The count taken before the call limits the echo to commands this one Help press sent.
    const size_t sent = morvik::SentCommands().size();
    Command_(Context_, button);
    // What Help did, as the host received it.
    const auto& commands = morvik::SentCommands();
    if (commands.size() == sent) std::fputs("Help sent nothing.\n", Out_);
    for (size_t i = sent; i < commands.size(); ++i)
      std::fprintf(Out_, "Help: %s %s\n", BoardTerminalText(commands[i].Command).c_str(),
                   BoardTerminalText(commands[i].Parameters).c_str());
  }

  void Toggle(const std::string& entry) {
    size_t n = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), n);
    // Rejects a partial parse such as "2x", zero and any number above the box count.
    if (error != std::errc() || end != entry.data() + entry.size() || n < 1 || n > Boxes_.size()) {
      std::fprintf(Out_, "Type a box number from 1 to %zu, h or Enter.\n", Boxes_.size());
      return;
    }
    TPlatformFormControl& box = Controls_[Boxes_[n - 1]];
    if (!box.Enabled) {
      std::fprintf(Out_, "Box %zu is disabled.\n", n);
      return;
    }
    // Only the box list is shown again after a toggle, without the explanation.
    box.Checked = box.Checked ? 0 : 1;
    Show(false);
  }

  std::span<TPlatformFormControl> Controls_;
  std::vector<size_t> Boxes_;
  std::FILE* In_;
  std::FILE* Out_;
  TPlatformFormCommand Command_;
  void* Context_;
};

}  // namespace

void AnswerForm(std::span<TPlatformFormControl> controls, const TFormAnswerSource& source,
                TPlatformFormCommand command, void* context) {
  if (!source.Uncheck.empty())
    Uncheck(controls, source.Uncheck);
  else if (source.In && source.Out)
    TTerminalForm(controls, source.In, source.Out, command, context).Run();
}

TFormRecord RecordForm(std::span<const TPlatformFormControl> controls, bool shown) {
  TFormRecord record;
  record.Shown = shown;
  if (!controls.empty()) record.Caption = std::string(View(controls[0].Caption));
  for (size_t i : CheckBoxes(controls)) {
    const TPlatformFormControl& c = controls[i];
    record.CheckBoxes.push_back(
        {std::string(View(c.Name)), std::string(View(c.Caption)), c.Enabled != 0, c.Checked != 0});
  }
  return record;
}

}  // namespace pcb9host
