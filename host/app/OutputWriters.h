#pragma once
// The files pcb9-host writes after an import, one row per kind: its option
// (`--json OUT` for a single file; in a batch the file D/NAME plus the
// extension; `--fab DIR` a folder of files, D/NAME-fab/), the name the summary gives it and the function that makes its
// text. Every output is written through a TOutputFile (OutputFile.h): into
// a temporary file beside its place, renamed there when complete, never
// through a link or over anything but a regular file.
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "Dump.h"

namespace pcb9host {

struct TOutputWriter {
  std::string_view Option;     // "--json"
  std::string_view Name;       // "JSON", as the summary names the file
  std::string_view Extension;  // ".json", the batch file's
  bool InEveryBatch;           // written in a batch without being asked for
  // Writes the output's text to `out` as it is made; false with `error`
  // set when the text cannot be made.
  bool (*Write)(std::ostream& out, const std::string& path, TImportOutcome& outcome,
                std::string& error);
  // For an output that is a folder of files (Write is then null): makes the
  // folder `path` and its files; false with `error` set.
  bool (*WriteFolder)(const std::string& path, TImportOutcome& outcome, std::string& error) = nullptr;
};

std::span<const TOutputWriter> OutputWriters();

// The name that sends an output (the JSON only) to the standard output.
constexpr std::string_view kStandardOutputName = "-";

// While one lives, the output named "-" goes to the program's standard
// output as it was, and everything else the program prints goes to its
// standard error, so that the dump reaches a pipe whole.
class TDumpToStandardOutput {
 public:
  TDumpToStandardOutput();
  ~TDumpToStandardOutput();
  TDumpToStandardOutput(const TDumpToStandardOutput&) = delete;
  TDumpToStandardOutput& operator=(const TDumpToStandardOutput&) = delete;
  bool Ready() const { return Fd_ >= 0; }

 private:
  int Fd_ = -1;
};

// Writes one output to `path`; says why on standard error and returns false
// when it cannot, and then leaves nothing of it under that name.
bool WriteOutput(const TOutputWriter& writer, const std::string& path, TImportOutcome& outcome);
// The same, with the bare reason in `reason` when it cannot. Outputs
// cancelled by Ctrl-C fail without a word.
bool WriteOutput(const TOutputWriter& writer, const std::string& path, TImportOutcome& outcome,
                 std::string& reason);

}  // namespace pcb9host
