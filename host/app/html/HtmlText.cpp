#include "HtmlText.h"

#include "Dump.h"
#include "JsonStream.h"

namespace pcb9host::html {

namespace {

void AppendEscape(std::string& out, unsigned code) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(code >> shift) & 15];
}

// The escape of an ASCII character, empty when it goes out as it is.
std::string_view ShortEscape(char c) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\t': return "\\t";
    default: return {};
  }
}

void AppendAscii(std::string& out, unsigned char c) {
  const std::string_view escape = ShortEscape(static_cast<char>(c));
  if (!escape.empty())
    out += escape;
  else if (c < 0x20 || c == 0x7f || c == '<' || c == '>' || c == '&')
    AppendEscape(out, c);
  else
    out += static_cast<char>(c);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (size_t at = 0; at < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[at]);
    if (c < 0x80) {
      AppendAscii(out, c);
      ++at;
      continue;
    }
    const size_t length = morvik::Utf8SequenceLength(utf8, at);
    // A length of 0 marks an invalid lead byte; only that one byte is replaced, and scanning
    // resumes at the next byte.
    if (length == 0) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    const std::string_view sequence = utf8.substr(at, length);
    if (sequence == "\xE2\x80\xA8" || sequence == "\xE2\x80\xA9")
      AppendEscape(out, sequence.back() == '\xA8' ? 0x2028 : 0x2029);
    else
      out += sequence;
    at += length;
  }
  out += '"';
}

void AppendJsonLatin1(std::string& out, std::string_view latin1) {
  AppendJsonString(out, Latin1ToUtf8(latin1));
}

std::string HtmlText(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters and DEL are dropped rather than escaped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    }
  }
  return out;
}

}  // namespace pcb9host::html
