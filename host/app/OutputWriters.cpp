#include "OutputWriters.h"

#include <exception>

#include "FabFolder.h"
#include "HtmlWriter.h"
#include "ImportCommand.h"
#include "KicadWriter.h"
#include "OutputFile.h"
#include "SvgWriter.h"

namespace pcb9host {

namespace {

// The picture shows what the import left on the board, whatever its result.
bool WriteSvg(std::ostream& out, const std::string&, TImportOutcome&, std::string& error) {
  return WriteBoardSvg(out, error);
}

// The viewer page of what the import left on the board, keyed in the
// browser by the board file.
bool WriteHtml(std::ostream& out, const std::string&, TImportOutcome& outcome, std::string& error) {
  return WriteBoardHtml(out, outcome.File, error);
}

// The board as KiCad holds it; its conversion report goes into the outcome
// for the summary and the dump.
bool WriteKicad(std::ostream& out, const std::string& path, TImportOutcome& outcome,
                std::string& error) {
  TKicadReport report;
  if (!WriteKicadBoard(out, path, report, error)) return false;
  outcome.Kicad = KicadReportJson(report);
  outcome.KicadText = KicadReportText(report);
  return true;
}

bool WriteJsonDump(std::ostream& out, const std::string&, TImportOutcome& outcome,
                   std::string&) {
  WriteImportDump(out, DumpSections(outcome));
  out << '\n';
  return true;
}

// What a board house and an assembly house take; the summary says what.
bool WriteFab(const std::string& path, TImportOutcome& outcome, std::string& error) {
  return fab::WriteFabFolder(path, outcome.FabText, error);
}

// Written in this order: the dump comes last so that it holds what the
// other writers reported.
constexpr TOutputWriter kWriters[] = {
    {"--svg", "SVG", ".svg", false, &WriteSvg},
    {"--kicad", "KiCad", ".kicad_pcb", false, &WriteKicad},
    {"--html", "HTML", ".html", false, &WriteHtml},
    {"--fab", "Fab files", "-fab", false, nullptr, &WriteFab},
    {"--json", "JSON", ".json", true, &WriteJsonDump},
};

}  // namespace

std::span<const TOutputWriter> OutputWriters() { return kWriters; }

bool WriteOutput(const TOutputWriter& writer, const std::string& path, TImportOutcome& outcome) {
  std::string reason;
  return WriteOutput(writer, path, outcome, reason);
}

bool WriteOutput(const TOutputWriter& writer, const std::string& path, TImportOutcome& outcome,
                 std::string& reason) {
  // Every kind says the same words: "cannot write PATH: REASON".
  auto fail = [&](const std::string& why) {
    reason = why;
    if (!hostsystem::OutputsCancelled()) Complain("cannot write " + path + ": " + why);
    return false;
  };
  if (writer.WriteFolder) {
    std::string error;
    try {
      if (writer.WriteFolder(path, outcome, error)) return true;
    } catch (const std::exception& e) {
      error = e.what();
    }
    return fail("the " + std::string(writer.Name) + " could not be made: " + error);
  }
  hostsystem::TOutputFile file(path);
  if (!file.Open()) return fail(file.Reason());
  std::string error;
  bool made = false;
  try {
    made = writer.Write(file.Stream(), path, outcome, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  // A failed write into the file is the file's reason; otherwise the text
  // could not be made.
  if (!made) return fail(!file.Reason().empty() ? file.Reason() : "the " + std::string(writer.Name) + " could not be made: " + error);
  if (file.Commit()) return true;
  return fail(file.Reason());
}

}  // namespace pcb9host
