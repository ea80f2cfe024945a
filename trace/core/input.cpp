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

}  // namespace trace
