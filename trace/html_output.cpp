#include "html_output.h"

#include "json_output.h"

#include <string>
#include <string_view>

namespace trace {

// The page's files, as built into the program by embed_page.cmake.
extern const char pageHtml[];
extern const char pageCss[];
extern const char pageJs[];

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
    fill(page, "/* page.css */", pageCss);
    fill(page, "/* page.js */", pageJs);
    return page;
}

}  // namespace trace
