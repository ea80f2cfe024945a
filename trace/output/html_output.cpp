#include "output/html_output.h"

#include "output/base64.h"
#include "output/json_output.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace trace {

// The page's files and the module, as built into the program by
// embed_page.cmake: the bundled script's element in pieces, in order, then
// null; a build without the module has traceWasmSize 0.
extern const char pageHtml[];
extern const char pageCss[];
extern const char* const pageScripts[];
extern const unsigned char traceWasm[];
extern const std::size_t traceWasmSize;

namespace {

// Puts content where placeholder stands in page (once; the page's own files
// hold each placeholder once).
void fill(std::string& page, std::string_view placeholder, std::string_view content) {
    const std::size_t at = page.find(placeholder);
    if (at != std::string::npos) {
        page.replace(at, placeholder.size(), content);
    }
}

}  // namespace

std::string htmlOf(const Trace& trace) {
    std::string page = pageHtml;
    // The JSON holds numbers and fixed names only, so no "</script>" can end
    // its element early.
    fill(page, "/* trace.json */", jsonOf(trace));
    fill(page, "/* trace.wasm */", base64(traceWasm, traceWasmSize));
    fill(page, "/* page.css */", pageCss);
    std::string scripts;
    for (const char* const* script = pageScripts; *script != nullptr; ++script) {
        scripts += *script;
    }
    fill(page, "/* scripts */", scripts);
    return page;
}

}  // namespace trace
