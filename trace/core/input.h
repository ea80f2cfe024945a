#ifndef QUICKSORT_TRACE_INPUT_H
#define QUICKSORT_TRACE_INPUT_H

// The values a trace is made of, read from text. No I/O and no exceptions.
//
// The one grammar, for arguments, standard input, the page's box and its
// address: each value is an int in decimal, an optional '-' and digits.
// Values are separated by white space, by one comma, or by both ("3 1",
// "3,1", "3, 1"); a comma needs a value before it and after it.

#include "core/text.h"
#include "page_rules.h"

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

// The most values the page traces step by step, and so the most a learner's
// result holds: with the page's budget of steps, this keeps every trace well
// under a second to compute and draw.
using rules::pageValueLimit;

// The most bytes of text values are read from: ten times what the most
// values take in their longest form and a separator each, so that endless
// input ends even where it is white space or one token.
constexpr std::size_t byteLimit = 10 * valueLimit * 13;

enum class InputError : std::uint8_t {
    none,
    notInteger,
    outsideInt,
    noValues,
    tooMany,
    commaFirst,  // a comma with no value before it
    commaLast,   // a comma with no value after it
    tooLong,     // more than byteLimit bytes
};

struct Values {
    std::vector<int> values;
    InputError error = InputError::none;
    // For notInteger and outsideInt, the offending token: whole up to
    // shownBytes, else its first bytes, more than shownBytes of them.
    std::string token;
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

// Reads values from text that may arrive in pieces, as from a pipe. It keeps
// the values and no more than the first bytes of the token it is in, and
// tells as soon as the outcome is bad, so that endless input is refused in
// bounded memory: at the first value past limit, the first byte past
// byteLimit, or once a token that is not an integer is longer than what is
// shown of it.
class ValueReader {
public:
    explicit ValueReader(std::size_t limit = valueLimit) : limit_(limit) {}

    // Reads the next piece; false once the input is known to be bad, after
    // which more text changes nothing.
    bool feed(std::string_view text);

    // Ends the input: the values, or what was wrong with them.
    Values finish();

private:
    bool startToken();
    void addToTokenOrStop(char c);
    bool endToken();
    bool comma();
    bool stop(InputError error);

    std::size_t limit_;
    std::size_t bytes_ = 0;  // read so far
    Values result_;
    bool inToken_ = false;
    bool commaAllowed_ = false;  // a value came since the last comma
    bool commaOpen_ = false;     // a comma still waits for its next value
    // The token so far: its first bytes, its length, whether it is still a
    // '-' and digits, and its digits without leading zeros (at most one
    // more than an int has, which is enough to know it is out of range).
    std::string kept_;
    std::size_t length_ = 0;
    bool decimal_ = true;
    std::string significant_;
};

// Reads all of text at once, as ValueReader does piece by piece.
Values parseValues(std::string_view text, std::size_t limit = valueLimit);

// Reads text as the number that option takes, from lowest to highest: ""
// if it is one, with number set to it, else what is wrong, in words:
// "--seed takes a number from 0 to 4294967295, not -5".
std::string readOptionNumber(std::string_view option, std::string_view text, long long lowest,
                             long long highest, long long& number);

// What went wrong, in words, naming the token: "not an integer: 'abc'".
std::string describe(InputError error, std::string_view token, std::size_t limit = valueLimit);

}  // namespace trace

#endif
