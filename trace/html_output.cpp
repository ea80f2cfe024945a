#include "html_output.h"

#include "json_output.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace trace {

// The page's files and the module, as built into the program by
// embed_page.cmake; a build without the module has traceWasmSize 0.
extern const char pageHtml[];
extern const char pageCss[];
extern const char pageScripts[];
extern const unsigned char traceWasm[];
extern const std::size_t traceWasmSize;

namespace {

// bytes in base64, which the page decodes with atob.
std::string base64(const unsigned char* bytes, std::size_t size) {
    constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (std::size_t k = 0; k < size; k += 3) {
        // Three bytes make 24 bits, four digits of six; missing bytes are
        // zeros, and the digits made only of them become '='.
        const unsigned b0 = bytes[k];
        const unsigned b1 = k + 1 < size ? bytes[k + 1] : 0U;
        const unsigned b2 = k + 2 < size ? bytes[k + 2] : 0U;
        const unsigned bits = (b0 << 16) | (b1 << 8) | b2;
        text += digits[(bits >> 18) & 63U];
        text += digits[(bits >> 12) & 63U];
        text += k + 1 < size ? digits[(bits >> 6) & 63U] : '=';
        text += k + 2 < size ? digits[bits & 63U] : '=';
    }
    return text;
}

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
    fill(page, "/* scripts */", pageScripts);
    return page;
}

}  // namespace trace
