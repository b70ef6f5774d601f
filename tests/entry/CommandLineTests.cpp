// pcb9-host's command line as a new user meets it: each command's help, and
// one clear line with exit code 2 for every wrong argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TokenAsm.h"
#include "support/Child.h"
#include "support/TempDir.h"

namespace {

pcb9test::TChildOutcome Host(std::vector<std::string> args) {
  args.insert(args.begin(), pcb9test::BinPath("pcb9-host"));
  return pcb9test::RunProgram(args);
}

struct TWrongCase {
  std::vector<std::string> Args;
  const char* Says;  // part of the line
  const char* Help;  // the command whose help the line points to
};

class WrongArguments : public ::testing::TestWithParam<TWrongCase> {};

TEST_P(WrongArguments, GiveOneLineAndExitCodeTwo) {
  const TWrongCase& c = GetParam();
  const auto run = Host(c.Args);
  EXPECT_EQ(run.ExitCode, 2) << run.Err;
  EXPECT_EQ(run.Out, "");
  ASSERT_FALSE(run.Err.empty());
  EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
  EXPECT_EQ(run.Err.rfind("pcb9-host: ", 0), 0u) << run.Err;
  EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(std::string("(see pcb9-host ") + c.Help + "--help)"), std::string::npos)
      << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, WrongArguments,
    ::testing::Values(
        TWrongCase{{}, "give a command: describe, recognise or import", ""},
        TWrongCase{{"imprt", "a.PCB"}, "imprt is not a command", ""},
        TWrongCase{{"--plugin"}, "--plugin", ""},
        TWrongCase{{"--colour", "describe"}, "--colour", "describe "},
        TWrongCase{{"describe", "extra"}, "extra", "describe "},
        TWrongCase{{"recognise"}, "FILE is required", "recognise "},
        TWrongCase{{"import"}, "FILE is required", "import "},
        TWrongCase{{"import", "a.PCB", "--answer", "maybe"}, "--answer: maybe", "import "},
        TWrongCase{{"import", "a.PCB", "--esc-after", "0"}, "--esc-after", "import "},
        TWrongCase{{"import", "a.PCB", "--esc-after", "many"}, "--esc-after", "import "},
        TWrongCase{{"import", "a.PCB", "--dialog-uncheck"}, "--dialog-uncheck", "import "},
        TWrongCase{{"import", "a.PCB", "--bogus"}, "--bogus", "import "},
        // An output named by file is for a single import.
        TWrongCase{{"import", "a.PCB", "b.PCB", "--json", "out.json"}, "--json OUT", "import "},
        TWrongCase{{"import", "a.PCB", "--out-dir", "d", "--json", "x.json"}, "--json OUT", "import "},
        TWrongCase{{"import", "a.PCB", "--json"}, "--json needs a file name", "import "},
        // Only the dump goes to the standard output.
        TWrongCase{{"import", "a.PCB", "--svg", "-"}, "only --json writes to the standard output", "import "}));

TEST(CommandHelp, EveryCommandSaysWhatItDoesWithAnExampleAndTheExitCodes) {
  const std::vector<std::vector<std::string>> commands = {
      {"--help"}, {"describe", "--help"}, {"recognise", "--help"}, {"import", "--help"}};
  for (const auto& args : commands) {
    const auto run = Host(args);
    EXPECT_EQ(run.ExitCode, 0) << args[0];
    EXPECT_NE(run.Out.find("Usage: pcb9-host"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\n  pcb9-host " + (args.size() > 1 ? args[0] : std::string())),
              std::string::npos)
        << run.Out;
    for (const char* code : {"Exit codes:", "  0  ", "  1  ", "  2  "})
      EXPECT_NE(run.Out.find(code), std::string::npos) << code << '\n' << run.Out;
  }
  const auto import = Host({"import", "--help"});
  for (const char* option : {"--out-dir D", "--json OUT", "--answer", "--esc-after N", "--test-mode",
                             "--dialog-uncheck NAME", "Esc or Ctrl-C"})
    EXPECT_NE(import.Out.find(option), std::string::npos) << option;
}

// Errors that only show once the command runs are one line too.
TEST(CommandErrors, UnreadableFileAndMissingPlugInGiveOneLineAndCodeTwo) {
  pcb9test::TTempDir dir;
  const auto missing = Host({"recognise", dir.File("none.PCB")});
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_EQ(missing.Err, "pcb9-host: cannot read " + dir.File("none.PCB") + ": no such file\n");
  const auto plugin = Host({"--plugin", dir.File("none.so"), "import", dir.File("a.PCB")});
  EXPECT_EQ(plugin.ExitCode, 2);
  EXPECT_EQ(plugin.Err.rfind("pcb9-host: cannot load the plug-in", 0), 0u) << plugin.Err;
  EXPECT_EQ(plugin.Err.find('\n'), plugin.Err.size() - 1) << plugin.Err;
}

// The command lines a user tries first, in a folder of boards: each one's
// exit code and the first line it prints ("{D}" is the folder).
struct TLineCase {
  std::vector<std::string> Args;  // after the program's path
  int ExitCode;
  const char* FirstLine;  // of standard error when it says anything, else of standard output
  const char* Program = "pcb9-host";
};

const std::string kBoxes =
    "RoutingTrackWidthCheckbox, RoutingViaSizeCheckBox, RoutingTechologyCheckBox, "
    "RoutingPriorityCheckBox, SolderMaskCheckBox, PasteMaskExpansionCheckBox, PowerGndExpCheckBox, "
    "PowerGndConnCheckBox";

class FirstLines : public ::testing::TestWithParam<TLineCase> {
 protected:
  static void SetUpTestSuite() {
    Dir_ = new pcb9test::TTempDir;
    const std::string examples = std::string(PCB9_BIN_DIR) + "/../examples/";
    std::filesystem::copy_file(examples + "board.PCB", Dir_->File("board.PCB"));
    std::filesystem::copy_file(std::string(PCB9_SOURCE_DIR) + "/examples/legacy-v110.pcbt",
                               Dir_->File("small.pcbt"));
    Dir_->Write("notes.txt", "notes\n");
    Dir_->Write("empty.PCB", "");
    std::filesystem::create_directory(Dir_->File("folder.PCB"));
    const std::vector<uint8_t> v300 = pcb9::tokenasm::AssembleText(
        "\"PCB FILE 9 VERSION 3.00\"\nlong 0 0 0 0 0 0 0 0 0 0\nend\n");
    Dir_->Write("v300.PCB", std::string(v300.begin(), v300.end()));
  }
  static void TearDownTestSuite() {
    delete Dir_;
    Dir_ = nullptr;
  }
  static std::string InDir(std::string text) {
    for (size_t at; (at = text.find("{D}")) != std::string::npos;) text.replace(at, 3, Dir_->Path().string());
    return text;
  }
  static pcb9test::TTempDir* Dir_;
};

pcb9test::TTempDir* FirstLines::Dir_ = nullptr;

TEST_P(FirstLines, ExitCodeAndFirstLine) {
  const TLineCase& c = GetParam();
  std::vector<std::string> argv = {pcb9test::BinPath(c.Program)};
  for (const std::string& arg : c.Args) argv.push_back(InDir(arg));
  const auto run = pcb9test::RunProgram(argv);
  const std::string& shown = run.Err.empty() ? run.Out : run.Err;
  EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Out << run.Err;
  EXPECT_EQ(shown.substr(0, shown.find('\n')), InDir(c.FirstLine)) << run.Out << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    UserCommands, FirstLines,
    ::testing::Values(
        // The rule dialog's names: any letter case, the dialog's own spelling
        // kept; a name it does not have, or no name, is an error.
        TLineCase{{"import", "{D}/board.PCB", "--dialog-uncheck", "routingtrackwidthCHECKBOX"}, 0,
                  "File:       {D}/board.PCB"},
        TLineCase{{"import", "{D}/board.PCB", "--dialog-uncheck", "RoutingTechologyCheckbox"}, 0,
                  "File:       {D}/board.PCB"},
        TLineCase{{"import", "{D}/board.PCB", "--dialog-uncheck", "TrackWidth"}, 2,
                  "pcb9-host: --dialog-uncheck TrackWidth: the rule dialog has no check box of that name; "
                  "its boxes: RoutingTrackWidthCheckbox, RoutingViaSizeCheckBox, RoutingTechologyCheckBox, "
                  "RoutingPriorityCheckBox, SolderMaskCheckBox, PasteMaskExpansionCheckBox, PowerGndExpCheckBox, "
                  "PowerGndConnCheckBox (see pcb9-host import --help)"},
        TLineCase{{"import", "{D}/board.PCB", "--dialog-uncheck", "--answer", "yes"}, 2,
                  "pcb9-host: --dialog-uncheck needs the NAME of a check box, not the option --answer; the "
                  "rule dialog's boxes: RoutingTrackWidthCheckbox, RoutingViaSizeCheckBox, "
                  "RoutingTechologyCheckBox, RoutingPriorityCheckBox, SolderMaskCheckBox, "
                  "PasteMaskExpansionCheckBox, PowerGndExpCheckBox, PowerGndConnCheckBox (see pcb9-host "
                  "import --help)"},
        TLineCase{{"import", "{D}/board.PCB", "--test-mode", "--dialog-uncheck", "SolderMaskCheckBox"}, 0,
                  "pcb9-host: --dialog-uncheck has no effect with --test-mode: the rule dialog is not shown then"},
        // A file that is not imported: its one line, no summary.
        TLineCase{{"import", "{D}/missing.PCB"}, 2, "pcb9-host: cannot read {D}/missing.PCB: no such file"},
        TLineCase{{"import", "{D}/folder.PCB"}, 2, "pcb9-host: cannot read {D}/folder.PCB: it is a folder"},
        TLineCase{{"import", "{D}/empty.PCB"}, 1, "pcb9-host: {D}/empty.PCB is empty, not a file this importer reads"},
        TLineCase{{"import", "{D}/notes.txt"}, 1, "pcb9-host: {D}/notes.txt is not a file this importer reads"},
        // An output that cannot be written says why, in the same words for
        // every kind.
        TLineCase{{"import", "{D}/board.PCB", "--json", "{D}/none/b.json"}, 2,
                  "pcb9-host: cannot write {D}/none/b.json: No such file or directory"},
        TLineCase{{"import", "{D}/board.PCB", "--svg", "{D}/none/b.svg"}, 2,
                  "pcb9-host: cannot write {D}/none/b.svg: No such file or directory"},
        TLineCase{{"import", "{D}/board.PCB", "--kicad", "{D}/none/b.kicad_pcb"}, 2,
                  "pcb9-host: cannot write {D}/none/b.kicad_pcb: No such file or directory"},
        TLineCase{{"import", "{D}/board.PCB", "--kicad", "{D}/folder.PCB"}, 2,
                  "pcb9-host: cannot write {D}/folder.PCB: it is a folder"},
        // A batch's outputs need their folder.
        TLineCase{{"import", "{D}/board.PCB", "{D}/notes.txt", "--svg"}, 2,
                  "pcb9-host: --svg with several files writes D/NAME.svg for each: add --out-dir D (see "
                  "pcb9-host import --help)"},
        TLineCase{{"import", "{D}/board.PCB", "{D}/notes.txt", "--kicad"}, 2,
                  "pcb9-host: --kicad with several files writes D/NAME.kicad_pcb for each: add --out-dir D "
                  "(see pcb9-host import --help)"},
        TLineCase{{"import", "{D}/board.PCB", "--no-json", "--json", "{D}/b.json"}, 2,
                  "pcb9-host: --no-json and --json ask for opposite things: give one of them (see pcb9-host "
                  "import --help)"},
        // Small things.
        TLineCase{{"recognize", "{D}/board.PCB"}, 0, "{D}/board.PCB: recognised"},
        TLineCase{{"--help"}, 0, "usage: pcb9-asm asm IN.pcbt [-o OUT.PCB]", "pcb9-asm"},
        TLineCase{{}, 2, "pcb9-asm: give a command: asm or dis", "pcb9-asm"},
        TLineCase{{"asm", "{D}/board.PCB"}, 2, "pcb9-asm: asm {D}/board.PCB already ends in .PCB: give -o OUT.PCB",
                  "pcb9-asm"},
        TLineCase{{"asm", "{D}/small.pcbt"}, 0, "", "pcb9-asm"}));

// What the lines above leave behind, and what they print after the first.
TEST_F(FirstLines, WhatTheCommandsLeaveAndSay) {
  // pcb9-asm asm without -o wrote its binary beside the text.
  ASSERT_EQ(pcb9test::RunProgram({pcb9test::BinPath("pcb9-asm"), "asm", Dir_->File("small.pcbt")}).ExitCode, 0);
  EXPECT_EQ(pcb9test::ReadFileBytes(Dir_->File("small.PCB")),
            pcb9test::ReadFileBytes(std::string(PCB9_BIN_DIR) + "/../examples/legacy-v110.PCB"));
  // A batch with --no-json writes the other outputs only; a file it cannot
  // read gets none.
  const auto batch = pcb9test::RunProgram({pcb9test::BinPath("pcb9-host"), "import", Dir_->File("board.PCB"),
                                           Dir_->File("missing.PCB"), "--out-dir", Dir_->File("out"),
                                           "--svg", "--no-json"});
  EXPECT_EQ(batch.ExitCode, 2) << batch.Err;
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(Dir_->File("out")))
    written.push_back(entry.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"board.svg"});
  // One file with --out-dir is a batch of one.
  const auto one = pcb9test::RunProgram({pcb9test::BinPath("pcb9-host"), "import", Dir_->File("board.PCB"),
                                         "--out-dir", Dir_->File("one")});
  EXPECT_EQ(one.ExitCode, 0) << one.Err;
  EXPECT_EQ(one.Out.rfind("FILE ", 0), 0u) << one.Out;
  EXPECT_EQ(std::count(one.Out.begin(), one.Out.end(), '\n'), 2) << one.Out;
  EXPECT_TRUE(std::filesystem::exists(Dir_->File("one/board.json")));
  // A version not one of the ten is said, in the summary and the table.
  const auto v300 = pcb9test::RunProgram({pcb9test::BinPath("pcb9-host"), "import", Dir_->File("v300.PCB")});
  const std::string note = "version 3.00 is not one of the known versions 1.10 to 2.80; read as 1.10";
  EXPECT_NE(v300.Out.find("\nVersion:    " + note + "\n"), std::string::npos) << v300.Out << v300.Err;
  const auto table = pcb9test::RunProgram({pcb9test::BinPath("pcb9-host"), "import", Dir_->File("v300.PCB"),
                                           Dir_->File("board.PCB")});
  EXPECT_NE(table.Out.find("  " + note + "  true  "), std::string::npos) << table.Out;
  // --json - puts the dump alone on the standard output, for a pipe; the
  // summary goes to standard error, and no file named "-" is made.
  const auto piped = pcb9test::RunProgram({pcb9test::BinPath("pcb9-host"), "import", Dir_->File("board.PCB"),
                                           "--json", "-"});
  EXPECT_EQ(piped.ExitCode, 0) << piped.Err;
  ASSERT_FALSE(piped.Out.empty()) << piped.Err;
  EXPECT_EQ(piped.Out.front(), '{') << piped.Out.substr(0, 200);
  EXPECT_EQ(piped.Out.substr(piped.Out.size() - 2), "}\n");
  EXPECT_NE(piped.Out.find("\"format_level\""), std::string::npos);
  EXPECT_EQ(piped.Out.find("Result:"), std::string::npos);
  EXPECT_NE(piped.Err.find("\nJSON:       standard output\n"), std::string::npos) << piped.Err;
  EXPECT_FALSE(std::filesystem::exists("-"));
  // The import's help says when the dialog shows and lists its boxes.
  const auto help = pcb9test::RunProgram({pcb9test::BinPath("pcb9-host"), "import", "--help"});
  EXPECT_NE(help.Out.find("would make more than 10 rules of its own"), std::string::npos) << help.Out;
  for (size_t start = 0, end; start < kBoxes.size(); start = end + 2) {
    end = std::min(kBoxes.find(", ", start), kBoxes.size());
    EXPECT_NE(help.Out.find(" " + kBoxes.substr(start, end - start)), std::string::npos) << help.Out;
  }
}

}  // namespace
