#include "HtmlWriter.h"

#include <exception>
#include <filesystem>
#include <fstream>

#include "Dump.h"
#include "HtmlBoard.h"
#include "HtmlText.h"
#include "Sha256.h"
#include "ViewerAssets.h"

namespace pcb9host {

namespace {

// Hex SHA-256 of the file's bytes; empty when it cannot be read.
std::string FileDigest(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  html::TSha256 sha;
  std::string chunk(64 * 1024, '\0');
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
    sha.Update(std::string_view(chunk.data(), static_cast<size_t>(in.gcount())));
  if (in.bad()) return {};
  return html::Hex(sha.Final());
}

// The page forbids every resource but its own script and style, which it
// allows by their digests: no board text can add a script or fetch.
std::string SecurityPolicy() {
  return "default-src 'none'; script-src 'sha256-" + html::Base64(html::Sha256(html::kViewerScript)) +
         "'; style-src 'sha256-" + html::Base64(html::Sha256(html::kViewerStyle)) +
         "'; base-uri 'none'; form-action 'none'";
}

}  // namespace

void WriteBoardHtml(std::ostream& out, const std::string& file) {
  const html::TBoardFacts facts{
      UserTextToUtf8(std::filesystem::path(file).filename().string()), FileDigest(file)};
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"" << SecurityPolicy() << "\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << html::HtmlText(facts.FileName) << "</title>\n"
      << "<style>" << html::kViewerStyle << "</style>\n</head>\n<body>\n"
      << "<script type=\"application/json\" id=\"board-data\">";
  html::WriteBoardJson(out, facts);
  out << "</script>\n<script>" << html::kViewerScript << "</script>\n</body>\n</html>\n";
}

bool WriteBoardHtml(std::ostream& out, const std::string& file, std::string& error) {
  try {
    WriteBoardHtml(out, file);
    if (out) return true;
    error = "cannot write the page";
  } catch (const std::exception& e) {
    error = std::string("cannot make the page: ") + e.what();
  }
  return false;
}

}  // namespace pcb9host
