// The README's example sessions are what the programs print: each block
// marked <!-- session:NAME --> ... <!-- /session --> is run as it stands
// (its "$ " lines are the commands, the lines after each its output, both
// streams) in a folder where build/ holds this build's programs and example
// boards, and its text must come out unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "support/Child.h"
#include "support/TempDir.h"

namespace {

struct TSession {
  std::string Script;    // the commands, each with its standard error merged
  std::string Expected;  // what the block shows they print
};

// The marked blocks by name.
std::map<std::string, TSession> Sessions(const std::string& readme) {
  constexpr std::string_view kOpen = "<!-- session:", kClose = "<!-- /session -->";
  std::map<std::string, TSession> sessions;
  for (size_t at = 0; (at = readme.find(kOpen, at)) != std::string::npos;) {
    const size_t nameEnd = readme.find(" -->", at);
    const size_t end = readme.find(kClose, at);
    if (nameEnd == std::string::npos || end == std::string::npos) break;
    TSession& session = sessions[readme.substr(at + kOpen.size(), nameEnd - at - kOpen.size())];
    std::istringstream lines(readme.substr(nameEnd, end - nameEnd));
    std::string line;
    std::getline(lines, line);  // the marker's own end
    for (; std::getline(lines, line);) {
      if (line.rfind("```", 0) == 0) continue;
      if (line.rfind("$ ", 0) == 0)
        session.Script += line.substr(2) + " 2>&1\n";
      else
        session.Expected += line + "\n";
    }
    at = end;
  }
  return sessions;
}

TEST(ReadmeExamples, SessionsPrintWhatTheReadmeShows) {
  const auto sessions =
      Sessions(pcb9test::ReadFileBytes(std::string(PCB9_SOURCE_DIR) + "/README.md"));
  for (const char* name : {"batch", "summary"})
    EXPECT_TRUE(sessions.count(name)) << "the README has no session " << name;
  for (const auto& [name, session] : sessions) {
    SCOPED_TRACE(name);
    pcb9test::TTempDir dir;
    std::filesystem::create_directory(dir.File("build"));
    std::filesystem::create_directory_symlink(PCB9_BIN_DIR, dir.File("build/bin"));
    std::filesystem::create_directory_symlink(std::string(PCB9_BIN_DIR) + "/../examples",
                                              dir.File("build/examples"));
    dir.Write("notes.txt", "notes\n");
    const auto run = pcb9test::RunProgramIn(dir.Path().string(), {"/bin/bash", "-c", session.Script},
                                            {"LC_ALL=C", "PATH=/usr/bin:/bin"});
    EXPECT_EQ(run.Out, session.Expected) << session.Script << run.Err;
  }
}

}  // namespace
