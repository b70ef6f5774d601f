// `import FILE --fab DIR` on every example board: the assembly files read
// back against the dump, and every Gerber and drill file read by gerbv and
// compared, layer by layer, with renderings made another way
// (check_fab.py).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Child.h"
#include "support/TempDir.h"

namespace pcb9test {
namespace {

// The example boards are looked up in an examples folder beside the build's binary directory.
const std::string kExamples = std::string(PCB9_BIN_DIR) + "/../examples/";
const std::string kChecker = std::string(PCB9_SOURCE_DIR) + "/tests/fab/check_fab.py";
// Dump coordinates use units of which 10000 make 0.0254 mm. For example, an offset of 1,000,000
// units reads as 2.54 mm.
constexpr double kMmPerUnit = 0.0254 / 10000;

// RFC 4180 records: fields split at commas outside quotes, "" a quote.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // Parsing starts with one row holding one empty field, so the first character always has a field
  // to append to.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote adds one quote and skips its twin. A single quote only ends
      // the quoting, and any characters after it are appended to the same field.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  // The final CRLF leaves a trailing row with one empty field, and that row is dropped, so "a\r\n"
  // gives one row. A real last line that is one empty field would be dropped as well.
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

// Holds what the placement file should show for one part: millimetres from the board origin,
// rotation in [0, 360), and the side.
struct TPart {
  std::string Comment, Pattern;
  double X = 0, Y = 0, Rotation = 0;
  bool Bottom = false;
};

// The board's live components from the dump, by designator.
std::map<std::string, TPart> PartsOfDump(const nlohmann::json& dump) {
  // Objects are indexed by handle so that a component's name and comment handles can be followed
  // to their text objects.
  std::map<int64_t, const nlohmann::json*> byHandle;
  for (const auto& object : dump["objects"]) byHandle[object["handle"].get<int64_t>()] = &object;
  // The first object is taken as the board, and its members list is walked for components.
  const nlohmann::json& board = dump["objects"][0];
  // A missing field looks up handle 0. An unknown handle gives an empty text rather than an error.
  const auto text = [&](const nlohmann::json& component, const char* field) {
    const auto found = byHandle.find(component.value(field, int64_t{0}));
    return found == byHandle.end() ? std::string() : found->second->value("Text", std::string());
  };
  std::map<std::string, TPart> parts;
  for (int64_t handle : board["members"]) {
    // at() throws if a member handle has no object, and that fails the test.
    const nlohmann::json& c = *byHandle.at(handle);
    if (c["kind"] != "Component" || c["deleted"].get<bool>()) continue;
    // BoardInfo values 4 and 5 are subtracted from each X and Y as the origin before converting to
    // millimetres.
    const double x0 = board["BoardInfo"]["4"].get<double>(), y0 = board["BoardInfo"]["5"].get<double>();
    // fmod keeps the sign, so -90 stays -90 and then becomes 270 after adding 360; 450 becomes 90.
    double rotation = std::fmod(c.value("Rotation", 0.0), 360.0);
    if (rotation < 0) rotation += 360;
    // The map is keyed by designator, so a repeated designator keeps only the last component.
    parts[text(c, "NameText")] = {text(c, "CommentText"), c.value("Pattern", std::string()),
                                  (c["X"].get<double>() - x0) * kMmPerUnit, (c["Y"].get<double>() - y0) * kMmPerUnit,
                                  rotation, c["Layer"] == "BottomLayer"};
  }
  return parts;
}

class FabFolder : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // One import writes both the dump and the fab folder, so every test compares files made by the
    // same run.
    const TChildOutcome import = RunProgram({BinPath("pcb9-host"), "import", kExamples + GetParam() + ".PCB",
                                             "--test-mode", "--json", Dir.File("dump.json"), "--fab", Folder});
    ASSERT_EQ(import.ExitCode, 0) << import.Out << import.Err;
    // The summary must name the folder followed by " (".
    EXPECT_NE(import.Out.find("Fab files:  " + Folder + " ("), std::string::npos) << import.Out;
    Dump = nlohmann::json::parse(ReadFileBytes(Dir.File("dump.json")));
  }
  std::string Read(const char* name) const { return ReadFileBytes(Folder + "/" + name); }

  TTempDir Dir;
  // Folder is built from Dir, so Dir must stay declared above it for the members to be constructed
  // in that order.
  const std::string Folder = Dir.File("fab");
  nlohmann::json Dump;
};

// Both files are read, top first. Each row must have seven fields and name a known designator. Its
// comment and pattern must match, its position must be within 1e-4 mm, which is the file's four
// decimals, and its rotation within 1e-3. Its side must agree with both the file and the part's
// layer.
TEST_P(FabFolder, PlacementOfEveryComponentAsTheDumpHasIt) {
  const std::map<std::string, TPart> parts = PartsOfDump(Dump);
  ASSERT_FALSE(parts.empty());
  std::map<std::string, int> seen;
  for (const bool bottom : {false, true}) {
    const auto rows = ReadCsv(Read(bottom ? "placement-bottom.csv" : "placement-top.csv"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Designator", "Comment", "Pattern", "X (mm)", "Y (mm)",
                                                 "Rotation", "Side"}));
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto& row = rows[r];
      ASSERT_EQ(row.size(), 7u) << r;
      ++seen[row[0]];
      const auto part = parts.find(row[0]);
      ASSERT_NE(part, parts.end()) << row[0];
      EXPECT_EQ(row[1], part->second.Comment) << row[0];
      EXPECT_EQ(row[2], part->second.Pattern) << row[0];
      EXPECT_NEAR(std::stod(row[3]), part->second.X, 1e-4) << row[0];
      EXPECT_NEAR(std::stod(row[4]), part->second.Y, 1e-4) << row[0];
      EXPECT_NEAR(std::stod(row[5]), part->second.Rotation, 1e-3) << row[0];
      EXPECT_EQ(part->second.Bottom, bottom) << row[0];
      EXPECT_EQ(row[6], bottom ? "Bottom" : "Top");
    }
  }
  // seen[] creates a zero for a designator that no file listed, so every dump part must appear
  // exactly once across the two files.
  for (const auto& [designator, part] : parts) EXPECT_EQ(seen[designator], 1) << designator;
}

TEST_P(FabFolder, BomListsEveryComponentOnceInItsGroup) {
  const std::map<std::string, TPart> parts = PartsOfDump(Dump);
  const auto rows = ReadCsv(Read("bom.csv"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Quantity", "Designators", "Comment", "Pattern"}));
  std::map<std::string, int> seen;
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    ASSERT_EQ(row.size(), 4u);
    size_t count = 0;
    // Designators are split at ", " and counted. For "R2, R10", the first piece is R2 and next is
    // 2. Then at becomes 4 and the second piece runs to the end, so count is 2.
    for (size_t at = 0, next = 0; next != std::string::npos; at = next + 2, ++count) {
      next = row[1].find(", ", at);
      const std::string designator = row[1].substr(at, next == std::string::npos ? next : next - at);
      ++seen[designator];
      ASSERT_TRUE(parts.contains(designator)) << designator;
      EXPECT_EQ(parts.at(designator).Comment, row[2]) << designator;
      EXPECT_EQ(parts.at(designator).Pattern, row[3]) << designator;
    }
    // The quantity must equal the number of designators in its row.
    EXPECT_EQ(std::to_string(count), row[0]) << row[1];
  }
  for (const auto& [designator, part] : parts) EXPECT_EQ(seen[designator], 1) << designator;
}

// gerbv reads every file without a warning, and each copper, mask and drill
// image matches KiCad's own plot of the KiCad export, and our picture's
// layer for pours and planes (check_fab.py says how).
TEST_P(FabFolder, GerbvReadsEveryFileAsOtherRenderingsDrawIt) {
  // A second import writes a board file and a picture of the same example, which the checker
  // renders and compares with the fab images.
  const std::string kicad = Dir.File("board.kicad_pcb"), svg = Dir.File("board.svg");
  const TChildOutcome import = RunProgram({BinPath("pcb9-host"), "import", kExamples + GetParam() + ".PCB",
                                           "--test-mode", "--kicad", kicad, "--svg", svg});
  ASSERT_EQ(import.ExitCode, 0) << import.Out << import.Err;
  // env drops DISPLAY and points HOME into the temporary folder, so the checker and the tools it
  // starts use neither a display nor the user's settings.
  const TChildOutcome check = RunProgram({"/usr/bin/env", "-u", "DISPLAY", "HOME=" + Dir.Path().string(),
                                          "/usr/bin/python3", kChecker, Folder, kicad, svg, Dir.File("dump.json"),
                                          Dir.File("work")});
  EXPECT_EQ(check.ExitCode, 0) << check.Out << check.Err;
}

// In a batch each board's files go to D/NAME-fab/, and a folder that
// cannot be made fails that output alone, saying so.
TEST(FabBatch, EachBoardGetsItsOwnFolder) {
  TTempDir dir;
  const std::string out = dir.File("out");
  // Two boards are given with --fab and no folder name, and --out-dir puts each board's files in
  // its own NAME-fab folder under out.
  const TChildOutcome batch = RunProgram({BinPath("pcb9-host"), "import", kExamples + "board.PCB",
                                          kExamples + "legacy-v110.PCB", "--test-mode", "--out-dir", out, "--fab"});
  ASSERT_EQ(batch.ExitCode, 0) << batch.Out << batch.Err;
  for (const char* name : {"board", "legacy-v110"}) {
    const std::string folder = out + "/" + name + "-fab/";
    EXPECT_NE(ReadFileBytes(folder + "copper-l1-top.gbr").find("%TF.FileFunction,Copper,L1,Top"), std::string::npos)
        << name;
    // rfind(..., 0) == 0 checks that bom.csv begins with the header.
    EXPECT_EQ(ReadFileBytes(folder + "bom.csv").rfind("Quantity,Designators,Comment,Pattern\r\n", 0), 0u) << name;
  }
  // A plain file at the fab path makes folder creation fail. The run must exit with 2, report the
  // failure in both outputs and leave the file unchanged.
  const std::string file = dir.Write("taken", "a file, not a folder");
  const TChildOutcome single = RunProgram({BinPath("pcb9-host"), "import", kExamples + "board.PCB", "--test-mode",
                                           "--fab", file});
  EXPECT_EQ(single.ExitCode, 2) << single.Out;
  EXPECT_NE(single.Err.find("the Fab files could not be made: cannot make the folder"), std::string::npos) << single.Err;
  EXPECT_NE(single.Out.find("Fab files:  not written"), std::string::npos) << single.Out;
  EXPECT_EQ(ReadFileBytes(file), "a file, not a folder");
}

INSTANTIATE_TEST_SUITE_P(Examples, FabFolder,
                         ::testing::Values("board", "legacy-v110", "level3-v220", "level5-v240", "level8-v270"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // legacy-v110 runs as legacy_v110.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace pcb9test
