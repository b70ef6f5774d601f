/*
 * Reads the length-prefixed string at the start of a board file and derives from it the version
 * text and, for headers outside the format table, a note on how the importer reads them.
 * ReadHeaderText gives the text; HeaderVersionText and VersionNote search it for "VERSION" and the
 * table's headers with ASCII letters upper-cased.
 */
#include "FileHeader.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "stream/FormatTables.h"

namespace pcb9host {

namespace {

// The file's first byte is the string's length; this tag must be the second.
constexpr uint8_t kStringTag = 0xA1;

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
    // Bytes from 0x80 up stay as they are, so the copy keeps every byte's position and an index
    // found in it also fits the original header.
    return static_cast<char>(c < 0x80 ? std::toupper(c) : c);
  });
  return upper;
}

}  // namespace

std::optional<std::string> ReadHeaderText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char tag[2] = {};
  if (!in.read(reinterpret_cast<char*>(tag), 2) || tag[1] != kStringTag) return std::nullopt;
  std::string text(tag[0], '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file cut short gives the bytes it holds rather than failing.
  text.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return text;
}

std::string HeaderVersionText(std::string_view header) {
  constexpr std::string_view kVersion = "VERSION";
  const size_t at = Upper(header).find(kVersion);
  std::string version(at == std::string::npos ? header : header.substr(at + kVersion.size()));
  version.erase(0, version.find_first_not_of(' '));
  // Text of only spaces ends empty, because both erases then take the npos branch.
  version.erase(version.find_last_not_of(' ') + 1);
  return version;
}

std::string VersionNote(std::string_view header) {
  using pcb9::kFormatVersions;
  const std::string version = HeaderVersionText(header);
  const std::string_view read = kFormatVersions[static_cast<size_t>(pcb9::MatchHeader(header))].Header;
  // The header holds the table header it matched, in any letter case: a known version, so only its
  // number is given.
  if (Upper(header).find(read) != std::string::npos) return version;
  const std::string known = "the known versions " + HeaderVersionText(kFormatVersions.front().Header) +
                            " to " + HeaderVersionText(kFormatVersions.back().Header) +
                            "; read as " + HeaderVersionText(read);
  // "PCB FILE 9 X" has no VERSION, so its whole text stands in for the version.
  if (Upper(header).find("VERSION") == std::string::npos)
    return "the header " + version + " names none of " + known;
  return "version " + version + " is not one of " + known;
}

}  // namespace pcb9host
