#pragma once
// Texts as the viewer page carries them: JSON strings that no board text
// can turn into markup. Inside <script type="application/json"> the
// browser ends the block at the first "</script", so `<`, `>` and `&` go
// out as \u escapes, as do control characters and U+2028/U+2029 (line
// ends to a script that reads the block as code).
#include <string>
#include <string_view>

namespace pcb9host::html {

// `utf8` as a quoted JSON string; bytes that are no valid UTF-8 become
// U+FFFD.
void AppendJsonString(std::string& out, std::string_view utf8);

// A board file's 8-bit text (Latin-1) as a quoted JSON string.
void AppendJsonLatin1(std::string& out, std::string_view latin1);

// `text` as HTML character data (for the page's title).
std::string HtmlText(std::string_view utf8);

}  // namespace pcb9host::html
