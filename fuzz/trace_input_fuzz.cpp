// libFuzzer target for quicksort-trace's input: any bytes, read as the
// program reads standard input (or, after a first byte that is odd, as the
// page reads its box, with commas too), give either one clear error that
// names what was wrong or values whose trace checks out.

#include "input.h"
#include "trace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// A short trace is enough to cross the parser with the recorder.
constexpr std::size_t tracedValues = 2000;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool commasSeparate = (data[0] & 1U) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const trace::Values read = trace::parseValues(text, commasSeparate);
    if (read.error != trace::InputError::none) {
        check(read.values.size() <= trace::valueLimit);
        const std::string message = trace::describe(read.error, read.token);
        check(!message.empty());
        check(std::all_of(message.begin(), message.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
        }));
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
