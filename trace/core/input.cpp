#include "core/input.h"

#include <utility>

namespace trace {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An int has at most ten digits, so eleven significant ones are too many.
constexpr std::size_t intDigits = 10;

// Of a token that is cut short, enough bytes are kept to finish the last
// character that starts within the part shown.
constexpr std::size_t keptBytes = shownBytes + 3;

}  // namespace

bool ValueReader::stop(InputError error) {
    result_.error = error;
    if (error == InputError::notInteger || error == InputError::outsideInt) {
        result_.token = kept_;
    }
    return false;
}

bool ValueReader::startToken() {
    if (result_.values.size() == limit_) {
        return stop(InputError::tooMany);
    }
    inToken_ = true;
    commaOpen_ = false;
    kept_.clear();
    length_ = 0;
    decimal_ = true;
    significant_.clear();
    return true;
}

// Adds c to the token; stops once the token holds a byte that is not a
// digit and all the bytes a message may show of it are kept, since nothing
// after that changes it. A token of digits alone is read to its end: what
// comes after its eleventh digit may still make it not an integer.
void ValueReader::addToTokenOrStop(char c) {
    if (kept_.size() < keptBytes) {
        kept_ += c;
    }
    ++length_;
    if (isDigit(c)) {
        if ((c != '0' || !significant_.empty()) && significant_.size() <= intDigits) {
            significant_ += c;
        }
    } else if (c != '-' || length_ != 1) {
        decimal_ = false;
    }
    if (!decimal_ && length_ >= keptBytes) {
        stop(InputError::notInteger);
    }
}

bool ValueReader::endToken() {
    inToken_ = false;
    const bool negative = kept_.front() == '-';
    if (!decimal_ || length_ == (negative ? 1U : 0U)) {
        return stop(InputError::notInteger);
    }
    if (significant_.size() > intDigits) {
        return stop(InputError::outsideInt);
    }
    // The token without its leading zeros reads as the token would.
    std::string digits = negative ? "-" : "";
    digits += significant_.empty() ? "0" : significant_;
    int value = 0;
    const InputError error = parseInteger(digits, value);
    if (error != InputError::none) {
        return stop(error);
    }
    result_.values.push_back(value);
    commaAllowed_ = true;
    return true;
}

bool ValueReader::comma() {
    if (!commaAllowed_) {
        return stop(InputError::commaFirst);
    }
    commaAllowed_ = false;
    commaOpen_ = true;
    return true;
}

bool ValueReader::feed(std::string_view text) {
    for (const char c : text) {
        if (result_.error != InputError::none) {
            return false;
        }
        if (bytes_ == byteLimit) {
            return stop(InputError::tooLong);
        }
        ++bytes_;
        const bool separates = isSpace(c) || c == ',';
        if (separates && inToken_ && !endToken()) {
            return false;
        }
        if (c == ',' && !comma()) {
            return false;
        }
        if (!separates) {
            if (!inToken_ && !startToken()) {
                return false;
            }
            addToTokenOrStop(c);
        }
    }
    return result_.error == InputError::none;
}

Values ValueReader::finish() {
    if (result_.error == InputError::none && inToken_) {
        endToken();
    }
    if (result_.error == InputError::none && commaOpen_) {
        stop(InputError::commaLast);
    }
    if (result_.error == InputError::none && result_.values.empty()) {
        stop(InputError::noValues);
    }
    return std::move(result_);
}

Values parseValues(std::string_view text, std::size_t limit) {
    ValueReader reader(limit);
    reader.feed(text);
    return reader.finish();
}

namespace {

// What a UTF-8 lead byte starts: how many bytes, and the range the second
// byte must lie in for the character to be neither overlong, a surrogate,
// nor past U+10FFFF; size 0 for a byte that starts none.
struct Sequence {
    std::size_t size = 0;
    unsigned lowest = 0x80;
    unsigned highest = 0xbf;
};

Sequence sequenceOf(unsigned lead) {
    if (lead >= 0xc2 && lead <= 0xdf) {
        return {2};
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return {3, lead == 0xe0 ? 0xa0U : 0x80U, lead == 0xed ? 0x9fU : 0xbfU};
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return {4, lead == 0xf0 ? 0x90U : 0x80U, lead == 0xf4 ? 0x8fU : 0xbfU};
    }
    return {};
}

}  // namespace

Utf8Character utf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    const Sequence sequence = sequenceOf(lead);
    if (sequence.size == 0 || at + sequence.size > text.size()) {
        return {};
    }
    char32_t code = lead & (0xffU >> (sequence.size + 1));
    for (std::size_t k = 1; k < sequence.size; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        const unsigned lowest = k == 1 ? sequence.lowest : 0x80U;
        const unsigned highest = k == 1 ? sequence.highest : 0xbfU;
        if (next < lowest || next > highest) {
            return {};
        }
        code = (code << 6) | (next & 0x3fU);
    }
    return {code, sequence.size};
}

namespace {

// Whether a terminal shows the character as itself: not a control
// character, nor one that reorders or hides the text around it, nor a space
// other than the ones that separate values, which a reader would take for
// one of those.
bool showsAsItself(char32_t code) {
    const bool control = code < 0x20 || (code >= 0x7f && code < 0xa0);
    const bool hidesOrReorders = code == 0x61c || (code >= 0x200b && code <= 0x200f) ||
                                 (code >= 0x2028 && code <= 0x202e) ||
                                 (code >= 0x2060 && code <= 0x2069) || code == 0xfeff;
    const bool looksLikeSpace = code == 0xa0 || code == 0x1680 || code == 0x180e ||
                                (code >= 0x2000 && code <= 0x200a) || code == 0x202f ||
                                code == 0x205f || code == 0x3000;
    return !control && !hidesOrReorders && !looksLikeSpace;
}

// The bytes of the UTF-8 character that starts text[at], if it is whole and
// shows as itself; 0 for any other byte.
std::size_t shownCharacter(std::string_view text, std::size_t at) {
    const Utf8Character character = utf8At(text, at);
    return character.size > 0 && showsAsItself(character.code) ? character.size : 0;
}

}  // namespace

std::string escaped(std::string_view text, std::size_t most) {
    constexpr char hex[] = "0123456789abcdef";
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t size = shownCharacter(text, at);
        if (at + (size == 0 ? 1 : size) > most) {
            break;
        }
        if (size > 0) {
            result += text.substr(at, size);
            at += size;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at++]);
        result += "\\x";
        result += hex[byte >> 4];
        result += hex[byte & 0xf];
    }
    return result;
}

std::string quoted(std::string_view token) {
    std::string result = "'";
    result += escaped(token, shownBytes);
    result += token.size() > shownBytes ? "'..." : "'";
    return result;
}

std::string readOptionNumber(std::string_view option, std::string_view text, long long lowest,
                             long long highest, long long& number) {
    const InputError error = parseInteger(text, number);
    if (error == InputError::notInteger) {
        return std::string(option) + ": " + describe(error, text);
    }
    // Only a sign and digits are left, so the text is safe to show.
    if (error != InputError::none || number < lowest || number > highest) {
        return std::string(option) + " takes a number from " + std::to_string(lowest) + " to " +
               std::to_string(highest) + ", not " + std::string(text);
    }
    return "";
}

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
        case InputError::commaFirst:
            return "a comma with no value before it";
        case InputError::commaLast:
            return "a comma with no value after it";
        case InputError::tooLong:
            return "more than " + std::to_string(byteLimit) + " bytes of input";
    }
    return "";
}

std::string jsonString(std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || c == '<') {
            json += "\\u00";
            json += hex[byte >> 4];
            json += hex[byte & 0xf];
        } else {
            json += c;
        }
    }
    return json + '"';
}

}  // namespace trace
