/*
 * Turns text into ints, and the reasons for refusing it into messages. parseValues cuts the text
 * into tokens, gives each to parseInteger and stops at the first error, returning the values read
 * before it along with the error and, for a bad number, its token. A caller passes those on to
 * describe, which puts the token through quoted so that control bytes in the input do not reach
 * the message.
 */
#include "input.h"

namespace trace {

Values parseValues(std::string_view text, bool commasSeparate, std::size_t limit) {
    const auto separates = [commasSeparate](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
               (commasSeparate && c == ',');
    };
    Values result;
    std::size_t k = 0;
    while (k < text.size()) {
        if (separates(text[k])) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < text.size() && !separates(text[end])) {
            ++end;
        }
        const std::string_view token = text.substr(k, end - k);
        k = end;
        // Checked before the token is parsed: with a limit of 3, "1 2 3" passes and "1 2 3 x"
        // gives tooMany, not notInteger.
        if (result.values.size() == limit) {
            result.error = InputError::tooMany;
            return result;
        }
        int value = 0;
        result.error = parseInteger(token, value);
        if (result.error != InputError::none) {
            result.token = token;
            return result;
        }
        result.values.push_back(value);
    }
    // Runs of separators make no empty tokens, so blank text ends here just as empty text does.
    if (result.values.empty()) {
        result.error = InputError::noValues;
    }
    return result;
}

namespace {

// token in quotes as it can be shown safely: bytes that are not printable
// ASCII as \xNN escapes, and a long token cut short.
std::string quoted(std::string_view token) {
    constexpr std::size_t shownBytes = 40;
    constexpr char hex[] = "0123456789abcdef";
    std::string result = "'";
    for (const char c : token.substr(0, shownBytes)) {
        // Where char is signed, a byte like 0xe9 would be negative; as unsigned char it gives the
        // digits e and 9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            result += c;
        } else {
            result += "\\x";
            result += hex[byte >> 4];
            result += hex[byte & 0xf];
        }
    }
    result += token.size() > shownBytes ? "'..." : "'";
    return result;
}

}  // namespace

std::string describe(InputError error, std::string_view token, std::size_t limit) {
    switch (error) {
        case InputError::none:
            return "";
        case InputError::notInteger:
            return "not an integer: " + quoted(token);
        case InputError::outsideInt:
            return "outside int (-2147483648 to 2147483647): " + quoted(token);
        case InputError::noValues:
            return "no values to sort";
        case InputError::tooMany:
            return "more than " + std::to_string(limit) + " values";
    }
    return "";
}

}  // namespace trace
