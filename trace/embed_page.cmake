# Writes OUTPUT, a C++ source that defines the page's files as strings and
# the WebAssembly module WASM (if not empty) as bytes:
#   cmake -DPAGE_DIR=dir -DWASM=file.wasm -DOUTPUT=file.cpp -P embed_page.cmake
# page.html becomes pageHtml and page.css pageCss; the scripts, each in a
# <script> element of its own and in the order below, become pageScripts, a
# list of strings (one for each, as no string may pass 64 KiB) ending in null;
# the module becomes traceWasm with traceWasmSize bytes (none without one).
set(scripts dom events random draw controls address predict yourself present modes playground main)
set(delimiter "qs_page")

# Sets literal to content as a raw string literal.
function(raw_string literal name content)
  if(content MATCHES "\\)${delimiter}\"")
    message(FATAL_ERROR "${name} holds the string delimiter )${delimiter}\"")
  endif()
  set(${literal} "R\"${delimiter}(${content})${delimiter}\"" PARENT_SCOPE)
endfunction()

# Appends to text the definition of a string named name holding content.
function(append_string name content)
  raw_string(literal ${name} "${content}")
  string(APPEND text "extern const char ${name}[] = ${literal};\n\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()

set(text "// Made by embed_page.cmake from the page's files; do not edit.\n\n")
string(APPEND text "#include <cstddef>\n\nnamespace trace {\n\n")
file(READ ${PAGE_DIR}/page.html html)
append_string(pageHtml "${html}")
file(READ ${PAGE_DIR}/page.css css)
append_string(pageCss "${css}")
string(APPEND text "extern const char* const pageScripts[] = {\n")
foreach(script ${scripts})
  file(READ ${PAGE_DIR}/${script}.js content)
  if(content MATCHES "</script")
    message(FATAL_ERROR "${script}.js holds </script, which would end its element")
  endif()
  raw_string(literal ${script}.js "<script>\n${content}</script>\n")
  string(APPEND text "${literal},\n")
endforeach()
string(APPEND text "nullptr};\n\n")
if(WASM)
  file(READ ${WASM} bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  # Sixteen bytes a line.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
  string(APPEND text "extern const unsigned char traceWasm[] = {\n${bytes}};\n")
else()
  set(size 0)
  string(APPEND text "extern const unsigned char traceWasm[] = {0};\n")
endif()
string(APPEND text "extern const std::size_t traceWasmSize = ${size};\n\n}  // namespace trace\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
