# cmake -DSCRIPT=... -DSTYLE=... -DOUT=... -P EmbedAssets.cmake
# Writes OUT, a header holding the two files' bytes as arrays (no text
# literal, so no byte of them needs escaping).
function(embed_file path name result)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(('[^']*',){16})" "\\1\n" bytes "${bytes}")
  set(${result} "inline constexpr char ${name}Bytes[${size} + 1] = {\n${bytes}'\\0'};\ninline constexpr std::string_view ${name}(${name}Bytes, ${size});\n" PARENT_SCOPE)
endfunction()

embed_file(${SCRIPT} kViewerScript script)
embed_file(${STYLE} kViewerStyle style)
file(WRITE ${OUT}.tmp "#pragma once\n// Generated from the viewer's script and style; do not edit.\n#include <string_view>\n\nnamespace pcb9host::html {\n\n${script}\n${style}\n}  // namespace pcb9host::html\n")
file(RENAME ${OUT}.tmp ${OUT})
