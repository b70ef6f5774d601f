// Texts on their way to the terminal and into the dump: control characters
// and escape sequences out, valid UTF-8 in unchanged, 8-bit texts read as
// Latin-1, a message's own line breaks kept as indented lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "JsonStream.h"
#include "Summary.h"
#include "TerminalText.h"

namespace {

using pcb9host::TerminalText;

struct TTextCase {
  const char* What;
  std::string In;
  std::string Out;
};

TEST(TerminalText, ControlCharactersAndBrokenUtf8BecomeQuestionMarks) {
  const TTextCase cases[] = {
      {"plain", "U1 (DIP14, 7400)", "U1 (DIP14, 7400)"},
      {"UTF-8 kept", "Pr\xC3\xBC" "fung \xE2\x82\xAC \xF0\x9F\x94\x8C", "Pr\xC3\xBC" "fung \xE2\x82\xAC \xF0\x9F\x94\x8C"},
      {"CSI sequence", "a\x1b[2Jb", "a?[2Jb"},
      {"OSC title", "\x1b]0;owned\x07", "?]0;owned?"},
      {"line breaks and tab", "one\r\ntwo\tthree", "one??two?three"},
      {"NUL and DEL", std::string("a\0b\x7F", 4), "a?b?"},
      {"C1 CSI as UTF-8", "a\xC2\x9B" "2J", "a?2J"},
      {"first printable past C1", "\xC2\xA0", "\xC2\xA0"},
      {"stray bytes", "\x9B\xFF\xC3", "???"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
      // Characters that hide or reorder text: right-to-left override and
      // isolate, left-to-right and Arabic marks, zero-width space, joiner
      // and byte-order mark, the line separator, a tag character.
      {"right-to-left override", "x\xE2\x80\xAEgnp.exe", "x?gnp.exe"},
      {"isolates and marks", "\xE2\x81\xA7" "a\xE2\x81\xA9\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "?a????"},
      {"invisible", "a\xE2\x80\x8B" "b\xE2\x81\xA0" "c\xEF\xBB\xBF", "a?b?c?"},
      {"line separator", "one\xE2\x80\xA8two", "one?two"},
      {"tag", "\xF3\xA0\x80\x81", "?"},
      {"visible neighbours kept", "\xE2\x80\x90\xE2\x80\xB0\xD8\x9B", "\xE2\x80\x90\xE2\x80\xB0\xD8\x9B"},
  };
  for (const TTextCase& c : cases) EXPECT_EQ(TerminalText(c.In), c.Out) << c.What;
}

TEST(TerminalText, BoardTextsAreLatin1AndUserTextsUtf8WhereValid) {
  // A board's 0x9B is C1's CSI in Latin-1: it must not reach the terminal.
  EXPECT_EQ(pcb9host::BoardTerminalText("caf\xE9\x9B" "2J"), "caf\xC3\xA9?2J");
  EXPECT_EQ(pcb9host::UserTerminalText("Pr\xC3\xBC" "fung.PCB"), "Pr\xC3\xBC" "fung.PCB");
  EXPECT_EQ(pcb9host::UserTerminalText("caf\xE9.PCB\x1b[K"), "caf\xC3\xA9.PCB?[K");
}

TEST(TerminalText, MessageLinesAreIndented) {
  EXPECT_EQ(pcb9host::TerminalLines("a\r\nb\rc\nd", "  "), "a\n  b\n  c\n  d");
  EXPECT_EQ(pcb9host::TerminalLines("a\r\n", "  "), "a");
  EXPECT_EQ(pcb9host::TerminalLines("a\r\n\r\nb\x1b", ">"), "a\n>\n>b?");
  EXPECT_EQ(pcb9host::TerminalLines("", "  "), "");
}

TEST(TerminalText, WidthCountsWideCharactersTwiceAndMarksNot) {
  const TTextCase cases[] = {
      {"ASCII", "abc", "3"},
      {"Latin", "Pr\xC3\xBC" "fung", "7"},
      {"CJK", "\xE6\xBC\xA2\xE5\xAD\x97.PCB", "8"},
      {"Hangul", "\xED\x95\x9C", "2"},
      {"full-width A", "\xEF\xBC\xA1", "2"},
      {"emoji", "\xF0\x9F\x94\x8C", "2"},
      {"combining acute", "e\xCC\x81", "1"},
  };
  for (const TTextCase& c : cases)
    EXPECT_EQ(std::to_string(pcb9host::TerminalWidth(c.In)), c.Out) << c.What;
  const std::string wide = "a\xE6\xBC\xA2" "b";
  EXPECT_EQ(pcb9host::LastColumns(wide, 1), "b");
  EXPECT_EQ(pcb9host::LastColumns(wide, 2), "b");
  EXPECT_EQ(pcb9host::LastColumns(wide, 3), "\xE6\xBC\xA2" "b");
}

// A batch table whose file names take more or fewer columns than bytes:
// every row's second column starts at the same column of the terminal.
TEST(BatchTable, ColumnsLineUpByWhatTheTerminalShows) {
  pcb9host::TBatchTable table;
  for (const char* name : {"a.PCB", "Pr\xC3\xBC" "fung.PCB", "\xE6\xBC\xA2\xE5\xAD\x97.PCB",
                           "e\xCC\x81t\xC3\xA9.PCB", "x\xE2\x80\xAEgnp.PCB"}) {
    pcb9host::TFileRun run;
    run.File = name;
    table.Add(run);
  }
  std::ostringstream out;
  table.Print(out);
  std::istringstream lines(out.str());
  std::vector<size_t> starts;
  for (std::string line; std::getline(lines, line);) {
    const size_t gap = line.find("  ");
    ASSERT_NE(gap, std::string::npos) << line;
    starts.push_back(pcb9host::TerminalWidth(line.substr(0, line.find_first_not_of(' ', gap))));
  }
  ASSERT_EQ(starts.size(), 6u) << out.str();
  for (size_t start : starts) EXPECT_EQ(start, starts[0]) << out.str();
  EXPECT_EQ(out.str().find("\xE2\x80\xAE"), std::string::npos);
}

TEST(TerminalText, WidthAndEndCountCharacters) {
  const std::string text = "a\xC3\xBC\xE2\x82\xAC" "b";  // a, u-umlaut, euro, b
  EXPECT_EQ(pcb9host::TerminalWidth(text), 4u);
  EXPECT_EQ(pcb9host::LastColumns(text, 0), "");
  EXPECT_EQ(pcb9host::LastColumns(text, 2), "\xE2\x82\xAC" "b");
  EXPECT_EQ(pcb9host::LastColumns(text, 3), "\xC3\xBC\xE2\x82\xAC" "b");
  EXPECT_EQ(pcb9host::LastColumns(text, 9), text);
}

// A file name as given reaches the dump unchanged when it is UTF-8; any
// other byte is read as Latin-1, so the dump stays valid UTF-8.
TEST(UserTextToUtf8, ValidUtf8StaysAndOtherBytesAreLatin1) {
  const TTextCase cases[] = {
      {"ASCII", "board.PCB", "board.PCB"},
      {"UTF-8", "Pr\xC3\xBC" "fung.PCB", "Pr\xC3\xBC" "fung.PCB"},
      {"four bytes", "\xF0\x9F\x94\x8C", "\xF0\x9F\x94\x8C"},
      {"Latin-1", "caf\xE9.PCB", "caf\xC3\xA9.PCB"},
      {"cut sequence at the end", "a\xE2\x82", "a\xC3\xA2\xC2\x82"},
      {"overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
  };
  for (const TTextCase& c : cases) EXPECT_EQ(morvik::UserTextToUtf8(c.In), c.Out) << c.What;
}

}  // namespace
