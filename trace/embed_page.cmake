# Writes OUTPUT, a C++ source that defines each file of the page as a string
# and the WebAssembly module WASM (if not empty) as bytes:
#   cmake -DPAGE_DIR=dir -DWASM=file.wasm -DOUTPUT=file.cpp -P embed_page.cmake
# page.html becomes pageHtml, page.css pageCss, page.js pageJs, and the
# module traceWasm with traceWasmSize bytes (none without a module).
set(delimiter "qs_page")
set(text "// Made by embed_page.cmake from the page's files; do not edit.\n\n")
string(APPEND text "#include <cstddef>\n\nnamespace trace {\n\n")
foreach(name html css js)
  file(READ ${PAGE_DIR}/page.${name} content)
  if(content MATCHES "\\)${delimiter}\"")
    message(FATAL_ERROR "page.${name} holds the string delimiter )${delimiter}\"")
  endif()
  string(TOUPPER ${name} upper)
  string(SUBSTRING ${upper} 0 1 first)
  string(SUBSTRING ${name} 1 -1 rest)
  string(APPEND text "extern const char page${first}${rest}[] = R\"${delimiter}(${content})${delimiter}\";\n\n")
endforeach()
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
