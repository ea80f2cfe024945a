# Writes OUTPUT, a C++ source that defines the page's files as strings and
# the WebAssembly module WASM (if not empty) as bytes:
#   cmake -DPAGE_DIR=dir -DSCRIPT=bundle.js -DWASM=file.wasm -DOUTPUT=file.cpp -P embed_page.cmake
# page.html becomes pageHtml and page.css pageCss; SCRIPT, the page's
# modules as esbuild bundles them, becomes one <script> element in
# pageScripts, a list of strings ending in null that the page joins (a
# string literal may not pass 64 KiB, so each holds at most scriptPiece
# bytes of it); the module becomes traceWasm with traceWasmSize bytes (none
# without one).
set(scriptPiece 60000)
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
file(READ ${SCRIPT} script)
if(script MATCHES "</script")
  message(FATAL_ERROR "${SCRIPT} holds </script, which would end its element")
endif()
# esbuild writes ASCII only, so a piece never ends inside a character.
set(script "<script>\n${script}</script>\n")
string(LENGTH "${script}" length)
foreach(at RANGE 0 ${length} ${scriptPiece})
  if(at LESS length)
    string(SUBSTRING "${script}" ${at} ${scriptPiece} piece)
    raw_string(literal ${SCRIPT} "${piece}")
    string(APPEND text "${literal},\n")
  endif()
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
