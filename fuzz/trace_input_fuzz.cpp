// libFuzzer target for quicksort-trace's input: any bytes, read as the
// program reads standard input and the page reads its box (all at once, or
// in two pieces split where the first byte says), give either one clear
// error that names what was wrong or values whose trace checks out.

#include "core/input.h"
#include "core/trace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A short trace is enough to cross the parser with the recorder.
constexpr std::size_t tracedValues = 2000;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Whether text is UTF-8 with no control character: what a terminal shows as
// it is.
bool showsAsItIs(const std::string& text) {
    std::size_t k = 0;
    while (k < text.size()) {
        const auto lead = static_cast<unsigned char>(text[k]);
        std::size_t size = 1;
        if (lead >= 0xf0) {
            size = 4;
        } else if (lead >= 0xe0) {
            size = 3;
        } else if (lead >= 0xc0) {
            size = 2;
        } else if (lead < 0x20 || lead >= 0x7f) {
            return false;
        }
        if (k + size > text.size()) {
            return false;
        }
        for (std::size_t c = 1; c < size; ++c) {
            if ((static_cast<unsigned char>(text[k + c]) & 0xc0U) != 0x80U) {
                return false;
            }
        }
        k += size;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const trace::Values read = trace::parseValues(text);
    trace::ValueReader pieces;
    const std::size_t split = std::min<std::size_t>(data[0], text.size());
    if (pieces.feed(text.substr(0, split))) {
        pieces.feed(text.substr(split));
    }
    const trace::Values piecewise = pieces.finish();
    check(piecewise.error == read.error && piecewise.token == read.token &&
          piecewise.values == read.values);
    if (read.error != trace::InputError::none) {
        check(read.values.size() <= trace::valueLimit);
        const std::string message = trace::describe(read.error, read.token);
        check(!message.empty() && showsAsItIs(message));
        return 0;
    }
    check(!read.values.empty());
    if (read.values.size() <= tracedValues) {
        const trace::Trace result = trace::traceSort(read.values, trace::Detail::calls);
        check(result.status == trace::Status::ok);
        check(std::is_sorted(result.sorted.begin(), result.sorted.end()));
    }
    return 0;
}
