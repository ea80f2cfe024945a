# Writes OUTPUT, a C++ source that defines each file of the page as a string:
#   cmake -DPAGE_DIR=dir -DOUTPUT=file.cpp -P embed_page.cmake
# page.html becomes pageHtml, page.css pageCss and page.js pageJs.
set(delimiter "qs_page")
set(text "// Made by embed_page.cmake from the page's files; do not edit.\n\n")
string(APPEND text "namespace trace {\n\n")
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
string(APPEND text "}  // namespace trace\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
