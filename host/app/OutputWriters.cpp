#include "OutputWriters.h"

#include <array>
#include <cerrno>
#include <exception>
#include <iostream>
#include <streambuf>
#include <system_error>

#include "FabFolder.h"
#include "HtmlWriter.h"
#include "ImportCommand.h"
#include "KicadWriter.h"
#include "HostSystem.h"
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

// The descriptor of the standard output set aside for the dump; -1 when
// none is.
int gDumpFd = -1;

// An output stream onto a descriptor, written in pieces of 64 KiB; the first
// failed write is kept with its reason and everything after it dropped.
class TDescriptorBuf : public std::streambuf {
 public:
  explicit TDescriptorBuf(int fd) : Fd_(fd) { setp(Buffer_.data(), Buffer_.data() + Buffer_.size()); }
  const std::string& Reason() const { return Reason_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Flush() ? 0 : -1; }

 private:
  bool Flush() {
    const auto size = static_cast<size_t>(pptr() - pbase());
    if (size > 0 && Reason_.empty() && !hostsystem::WriteAll(Fd_, pbase(), size))
      Reason_ = std::generic_category().message(errno);
    setp(Buffer_.data(), Buffer_.data() + Buffer_.size());
    return Reason_.empty();
  }

  int Fd_;
  std::string Reason_;
  std::array<char, 65536> Buffer_{};
};

// The output named "-": straight onto the standard output set aside for it.
// Nothing can be taken back there, so a failure only says why.
bool WriteToStandardOutput(const TOutputWriter& writer, TImportOutcome& outcome, std::string& error) {
  if (gDumpFd < 0 || !writer.Write) {
    error = "only the JSON can go to the standard output";
    return false;
  }
  TDescriptorBuf buffer(gDumpFd);
  std::ostream out(&buffer);
  bool made = false;
  try {
    made = writer.Write(out, std::string(kStandardOutputName), outcome, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  out.flush();
  if (!buffer.Reason().empty()) error = buffer.Reason();
  return made && buffer.Reason().empty();
}

}  // namespace

std::span<const TOutputWriter> OutputWriters() { return kWriters; }

TDumpToStandardOutput::TDumpToStandardOutput() {
  // What was printed before goes where it was meant to.
  std::cout.flush();
  Fd_ = hostsystem::DivertStandardOutput();
  gDumpFd = Fd_;
}

TDumpToStandardOutput::~TDumpToStandardOutput() {
  gDumpFd = -1;
  if (Fd_ < 0) return;
  std::cout.flush();
  hostsystem::RestoreStandardOutput(Fd_);
}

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
  if (path == kStandardOutputName) {
    std::string error;
    return WriteToStandardOutput(writer, outcome, error) ? true : fail(error);
  }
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
