#ifndef QUICKSORT_TRACE_INPUT_H
#define QUICKSORT_TRACE_INPUT_H

// The values a trace is made of, read from text. No I/O and no exceptions.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace trace {

// The most values a trace takes, ten times the demo's.
constexpr std::size_t valueLimit = 100000;

enum class InputError : std::uint8_t { none, notInteger, outsideInt, noValues, tooMany };

struct Values {
    std::vector<int> values;
    InputError error = InputError::none;
    std::string token;  // the offending token, for notInteger and outsideInt
};

// Reads token as an Integer in decimal: an optional '-' and digits, nothing
// else.
template <typename Integer>
InputError parseInteger(std::string_view token, Integer& value) {
    const std::size_t digitsFrom = !token.empty() && token.front() == '-' ? 1 : 0;
    if (token.size() == digitsFrom) {
        return InputError::notInteger;
    }
    for (std::size_t k = digitsFrom; k < token.size(); ++k) {
        if (token[k] < '0' || token[k] > '9') {
            return InputError::notInteger;
        }
    }
    // Only a sign and digits are left, so from_chars reads the whole token
    // and can fail only by range.
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc{} ? InputError::none : InputError::outsideInt;
}

// Reads the tokens of text, separated by whitespace (and by commas too where
// commasSeparate), stopping at the first bad one; at most limit values.
Values parseValues(std::string_view text, bool commasSeparate, std::size_t limit = valueLimit);

// What went wrong, in words, naming the token: "not an integer: 'abc'".
std::string describe(InputError error, std::string_view token, std::size_t limit = valueLimit);

}  // namespace trace

#endif
