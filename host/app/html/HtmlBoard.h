#pragma once
// The board data block of the viewer page (HtmlWriter.h).
#include <ostream>
#include <string>

namespace pcb9host::html {

struct TBoardFacts {
  std::string FileName;  // UTF-8, the board file's name without its folder
  std::string Digest;    // hex SHA-256 of the file's bytes; empty when unread
};

// Writes the board as one JSON object whose texts cannot end the script
// block they stand in (HtmlText.h).
void WriteBoardJson(std::ostream& stream, const TBoardFacts& facts);

}  // namespace pcb9host::html
