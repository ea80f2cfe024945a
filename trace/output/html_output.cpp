#include "output/html_output.h"

#include "core/input.h"
#include "output/base64.h"
#include "output/json_output.h"

#include <cstddef>
#include <string_view>
#include <vector>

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

// What stands in the page's place of a placeholder.
struct Filling {
    std::string_view placeholder;
    Producer content;
};

}  // namespace

void writeHtml(const Trace& trace, std::string_view exercise, const Sink& sink) {
    // The JSON holds numbers and fixed names only, so no "</script>" can end
    // its element early.
    const std::vector<Filling> fillings = {
        {"/* trace.json */", [&trace](const Sink& out) { writeJson(trace, out); }},
        {"/* trace.wasm */", madeOf(base64(traceWasm, traceWasmSize))},
        {"/* exercise.json */", madeOf(exercise.empty() ? "null" : jsonString(exercise))},
        {"/* page.css */", [](const Sink& out) { out(pageCss); }},
        {"/* scripts */",
         [](const Sink& out) {
             for (const char* const* script = pageScripts; *script != nullptr; ++script) {
                 out(*script);
             }
         }},
    };
    // The page holds each placeholder once; they are filled in the order it
    // holds them, the rest of the page written as it stands.
    const std::string_view page = pageHtml;
    std::size_t at = 0;
    while (true) {
        const Filling* next = nullptr;
        std::size_t nextAt = std::string_view::npos;
        for (const Filling& filling : fillings) {
            const std::size_t found = page.find(filling.placeholder, at);
            if (found < nextAt) {
                next = &filling;
                nextAt = found;
            }
        }
        sink(page.substr(at, nextAt == std::string_view::npos ? nextAt : nextAt - at));
        if (next == nullptr) {
            return;
        }
        next->content(sink);
        at = nextAt + next->placeholder.size();
    }
}

}  // namespace trace
