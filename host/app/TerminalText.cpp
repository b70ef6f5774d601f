#include "TerminalText.h"

#include <algorithm>

#include "Dump.h"
#include "JsonStream.h"

namespace pcb9host {

namespace {

// A whole UTF-8 sequence that is a control character: C0 and DEL in one
// byte, C1 (U+0080..U+009F) as 0xC2 0x80..0x9F.
bool IsControl(std::string_view sequence) {
  const auto first = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return first < 0x20 || first == 0x7F;
  return sequence.size() == 2 && first == 0xC2 && static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The code point of one whole, valid UTF-8 sequence.
char32_t CodePoint(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead;
  char32_t code = lead & (0x7Fu >> sequence.size());
  for (size_t i = 1; i < sequence.size(); ++i) code = code << 6 | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
  return code;
}

struct TCodeRange {
  char32_t First, Last;
};

// Characters that show nothing, or reorder or break what follows, and so
// could make a board's text look like another on the terminal: the
// bidirectional marks, embeddings, overrides and isolates, zero-width and
// invisible format characters, the line and paragraph separators, fillers
// that draw as blanks, the byte-order mark, interlinear annotations and
// tags.
constexpr TCodeRange kDisguising[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},
    {0x17B4, 0x17B5}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x2028, 0x202E},
    {0x2060, 0x206F}, {0x3164, 0x3164}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},
    {0xFFF9, 0xFFFB}, {0x1D173, 0x1D17A}, {0xE0000, 0xE007F}};

// Characters a terminal draws two columns wide (East Asian wide and
// full-width ranges, and the emoji blocks) ...
constexpr TCodeRange kWide[] = {
    {0x1100, 0x115E},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
// ... and the combining marks it draws over the character before them.
constexpr TCodeRange kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

template <size_t N>
bool InRanges(const TCodeRange (&ranges)[N], char32_t code) {
  for (const TCodeRange& range : ranges)
    if (code >= range.First && code <= range.Last) return true;
  return false;
}

bool IsDisguising(std::string_view sequence) {
  return sequence.size() > 1 && InRanges(kDisguising, CodePoint(sequence));
}

// The columns one character of valid UTF-8 takes.
size_t Columns(std::string_view sequence) {
  if (sequence.size() == 1) return 1;
  const char32_t code = CodePoint(sequence);
  if (InRanges(kCombining, code)) return 0;
  return InRanges(kWide, code) ? 2 : 1;
}

// The length of the sequence at `at`: a whole character, or one byte of
// text that is not UTF-8.
size_t SequenceAt(std::string_view utf8, size_t at) {
  return std::max<size_t>(morvik::Utf8SequenceLength(utf8, at), 1);
}

}  // namespace

std::string TerminalText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = morvik::Utf8SequenceLength(utf8, at);
    const std::string_view sequence = utf8.substr(at, std::max<size_t>(length, 1));
    if (length == 0 || IsControl(sequence) || IsDisguising(sequence))
      out += '?';
    else
      out += sequence;
    at += sequence.size();
  }
  return out;
}

std::string BoardTerminalText(std::string_view latin1) { return TerminalText(Latin1ToUtf8(latin1)); }

std::string UserTerminalText(std::string_view text) { return TerminalText(UserTextToUtf8(text)); }

std::string TerminalLines(std::string_view text, std::string_view indent) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    if (at > 0) out.append("\n").append(indent);
    out += UserTerminalText(text.substr(at, end - at));
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

size_t TerminalWidth(std::string_view utf8) {
  size_t columns = 0;
  for (size_t at = 0; at < utf8.size(); at += SequenceAt(utf8, at))
    columns += Columns(utf8.substr(at, SequenceAt(utf8, at)));
  return columns;
}

std::string_view LastColumns(std::string_view utf8, size_t columns) {
  size_t start = utf8.size();
  for (size_t taken = 0; start > 0;) {
    size_t before = start - 1;
    while (before > 0 && IsContinuation(utf8[before])) --before;
    taken += Columns(utf8.substr(before, start - before));
    if (taken > columns) break;
    start = before;
  }
  return utf8.substr(start);
}

}  // namespace pcb9host
