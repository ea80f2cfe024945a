# Writes OUTPUT, a C++ source that defines the page's files as strings and
# the WebAssembly module WASM (if not empty) as bytes:
#   cmake -DPAGE_DIR=dir -DSCRIPT=bundle.js -DWASM=file.wasm -DVERSION=1.0.0 -DOUTPUT=file.cpp
#     -DCOLOURS=colours.css -P embed_page.cmake
# page.html becomes pageHtml and page.css, after COLOURS, pageCss; SCRIPT, the page's
# modules as esbuild bundles them, becomes one <script> element in
# pageScripts, a list of strings ending in null that the page joins (a
# string literal may not pass 64 KiB, so each holds at most scriptPiece
# bytes of it); the module becomes traceWasm with traceWasmSize bytes (none
# without one). The page's Content-Security-Policy lets in only that script
# and the style sheet, by their SHA-256 hashes, put in for @SCRIPT_HASH@
# and @STYLE_HASH@; VERSION, the program's, goes in for @VERSION@.
# The policies of the build's own CMake, under which "@VERSION@" in an
# argument is text, not a reference to VERSION.
cmake_minimum_required(VERSION 3.25)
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

# Sets out to the base64 of the bytes that hex spells, two digits a byte.
function(hex_to_base64 out hex)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" digits)
  set(result "")
  # Each three bytes, six digits, make four characters; a last group of one
  # or two bytes makes two or three, and '=' for each byte missing.
  foreach(at RANGE 0 ${digits} 6)
    if(at LESS digits)
      string(SUBSTRING "${hex}" ${at} 6 group)
      string(LENGTH "${group}" length)
      string(SUBSTRING "${group}000000" 0 6 padded)
      math(EXPR value "0x${padded}")
      math(EXPR characters "${length} / 2 + 1")
      foreach(shift 18 12 6 0)
        if(characters GREATER 0)
          math(EXPR index "(${value} >> ${shift}) & 63")
          string(SUBSTRING "${alphabet}" ${index} 1 character)
          string(APPEND result "${character}")
        else()
          string(APPEND result "=")
        endif()
        math(EXPR characters "${characters} - 1")
      endforeach()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Sets source to a CSP source for the element whose text is content.
function(csp_hash source content)
  string(SHA256 hex "${content}")
  hex_to_base64(hash ${hex})
  set(${source} "'sha256-${hash}'" PARENT_SCOPE)
endfunction()

set(text "// Made by embed_page.cmake from the page's files; do not edit.\n\n")
string(APPEND text "#include <cstddef>\n\nnamespace trace {\n\n")
file(READ ${PAGE_DIR}/page.html html)
# The pictures' colours, as custom properties page.css takes its own from,
# come first.
file(READ ${COLOURS} colours)
file(READ ${PAGE_DIR}/page.css css)
string(PREPEND css "${colours}")
file(READ ${SCRIPT} script)
# The elements' texts as the page holds them: <style>\n/* page.css */\n</style>
# and <script>\nSCRIPT</script>.
csp_hash(style_hash "\n${css}\n")
csp_hash(script_hash "\n${script}")
string(REPLACE "@STYLE_HASH@" "${style_hash}" html "${html}")
string(REPLACE "@SCRIPT_HASH@" "${script_hash}" html "${html}")
string(REPLACE "@VERSION@" "${VERSION}" html "${html}")
append_string(pageHtml "${html}")
append_string(pageCss "${css}")
string(APPEND text "extern const char* const pageScripts[] = {\n")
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
