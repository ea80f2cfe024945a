/*
 * Reads JSON text into a tree of JsonValue by recursive descent, in one pass without backtracking.
 * parse looks at the first byte of a value and hands over to the reader for that kind; arrays and
 * objects call parse again for what they hold. The readers share the cursor at_ and report failure
 * by returning false, which unwinds the whole descent. The first message recorded is the one
 * document returns, with the byte where the cursor stopped.
 */
#include "grading/json_input.h"

#include "core/input.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace trace {

namespace {

// Nesting deeper than this is refused, so that a hostile file cannot use
// up the stack.
constexpr int deepest = 64;

// One Parser reads one text: at_ and error_ are never reset, so a second call of document would go
// on from where the first stopped.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<JsonValue> document(std::string& error) {
        JsonValue value;
        // The comma operator skips trailing space before testing that the whole text was used. "1
        // 2" parses the 1, stops at byte 2 of 3 and fails with "unexpected text at byte 2".
        if (!parse(value, 0) || (skipSpace(), at_ != text_.size())) {
            error =
                (error_.empty() ? "unexpected text" : error_) + " at byte " + std::to_string(at_);
            return std::nullopt;
        }
        return value;
    }

private:
    bool fail(std::string_view what) {
        // Keeps the first message, which is the most exact: string calls fail again after
        // unicodeEscape has already said what was wrong.
        if (error_.empty()) {
            error_ = what;
        }
        return false;
    }

    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    bool literal(std::string_view word) {
        // substr clips at the end of the text, so a cut-off "tru" just compares unequal. What
        // follows the word is left to the caller, which refuses "truex" at the x.
        if (text_.substr(at_, word.size()) != word) {
            return fail("not a JSON value");
        }
        at_ += word.size();
        return true;
    }

    bool parse(JsonValue& value, int depth) {
        skipSpace();
        if (at_ == text_.size()) {
            return fail("the text ends before a value");
        }
        switch (text_[at_]) {
            case '{':
                // The outermost value has depth 0, so 64 brackets may be open at once and the 65th
                // is refused. Scalars do not recurse and need no check.
                return depth < deepest ? object(value, depth) : fail("nested too deeply");
            case '[':
                return depth < deepest ? array(value, depth) : fail("nested too deeply");
            case '"':
                value.kind = JsonValue::Kind::string;
                return string(value.string);
            case 't':
                value.kind = JsonValue::Kind::boolean;
                value.boolean = true;
                return literal("true");
            case 'f':
                value.kind = JsonValue::Kind::boolean;
                return literal("false");
            case 'n':
                // null sets nothing in value, and false sets only its kind, so parse must be given
                // a freshly constructed value, as both document and emplace_back provide.
                return literal("null");
            default:
                value.kind = JsonValue::Kind::number;
                return number(value.number);
        }
    }

    // A number in JSON's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number(double& value) {
        const std::size_t from = at_;
        const auto digits = [this]() {
            const std::size_t first = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ - first;
        };
        if (at_ < text_.size() && text_[at_] == '-') {
            ++at_;
        }
        const std::size_t whole = at_;
        // "-" fails for having no digits, and "01" because a leading zero must stand alone: whole
        // points at the 0 and two digits were read.
        if (digits() == 0 || (text_[whole] == '0' && at_ - whole > 1)) {
            return fail("not a JSON value");
        }
        if (at_ < text_.size() && text_[at_] == '.' && (++at_, digits() == 0)) {
            return fail("a number without digits after its point");
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            if (digits() == 0) {
                return fail("a number without digits in its exponent");
            }
        }
        // strtod rather than from_chars, which the WebAssembly module's C++
        // library lacks for doubles; the program never leaves the C locale,
        // whose point is JSON's. A number that does not fit sets ERANGE.
        const std::string digitsRead(text_.substr(from, at_ - from));
        // strtod sets errno on a range error but never clears it, so an old value would make a
        // good number fail. 1e400 is refused here.
        errno = 0;
        value = std::strtod(digitsRead.c_str(), nullptr);
        return errno == 0 && std::isfinite(value) ? true : fail("a number out of range");
    }

    bool hex4(unsigned& code) {
        if (at_ + 4 > text_.size()) {
            return fail("a \\u escape cut short");
        }
        const auto result = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
        // from_chars stops at the first byte that is no hex digit, so "12g4" leaves ptr two short
        // of the end. at_ has not moved yet, and the error names the start of the digits.
        if (result.ptr != text_.data() + at_ + 4) {
            return fail("a \\u escape without four hex digits");
        }
        at_ += 4;
        return true;
    }

    // Splits code into six-bit groups behind a lead byte that tells the length. U+00E9 takes the
    // second branch: 0xc0 | 3 gives 0xc3, and 0x80 | 0x29 gives 0xa9.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    // A \u escape, and the low half that must follow a high surrogate.
    bool unicodeEscape(std::string& out) {
        unsigned code = 0;
        if (!hex4(code)) {
            return false;
        }
        if (code >= 0xdc00 && code <= 0xdfff) {
            return fail("a lone low surrogate");
        }
        if (code >= 0xd800 && code <= 0xdbff) {
            unsigned low = 0;
            if (text_.substr(at_, 2) != "\\u" || (at_ += 2, !hex4(low)) || low < 0xdc00 ||
                low > 0xdfff) {
                return fail("a high surrogate without its low half");
            }
            // Each half carries ten bits. For d83d de00, 0x3d << 10 is 0xf400 and the low part
            // 0x200, which with 0x10000 make 0x1f600.
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        appendUtf8(out, code);
        return true;
    }

    // Expects at_ on the opening quote and appends to out without clearing it, so out must come in
    // empty.
    bool string(std::string& out) {
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return true;
            }
            // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would
            // be negative and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return fail("a control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ == text_.size()) {
                break;
            }
            const char escaped = text_[at_++];
            static constexpr std::string_view from = "\"\\/bfnrt";
            static constexpr std::string_view to = "\"\\/\b\f\n\r\t";
            // from and to run in parallel: n is at index 5 in one, and the line feed at index 5 in
            // the other. Changing one means changing both.
            if (const std::size_t k = from.find(escaped); k != std::string_view::npos) {
                out += to[k];
            } else if (escaped != 'u' || !unicodeEscape(out)) {
                return fail("a bad escape in a string");
            }
        }
        return fail("a string without its closing quote");
    }

    // The items of an array or the members of an object, separated by
    // commas, up to close; item reads one.
    template <typename Item>
    bool sequence(char close, Item item) {
        ++at_;  // the opening bracket
        skipSpace();
        if (at_ < text_.size() && text_[at_] == close) {
            ++at_;
            return true;
        }
        for (;;) {
            if (!item()) {
                return false;
            }
            skipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                // After a comma another item must follow, so "[1,]" fails when parse meets the ].
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == close) {
                ++at_;
                return true;
            }
            return fail(close == ']' ? "an array without , or ]" : "an object without , or }");
        }
    }

    bool array(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::array;
        // The reference from emplace_back stays valid during the nested parse, which grows only
        // the new item's own vectors, never value.items.
        return sequence(']', [&]() { return parse(value.items.emplace_back(), depth + 1); });
    }

    bool object(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::object;
        return sequence('}', [&]() {
            skipSpace();
            if (at_ == text_.size() || text_[at_] != '"') {
                return fail("a member without a quoted name");
            }
            std::string name;
            if (!string(name)) {
                return false;
            }
            // JavaScript takes the last of two members of one name and this
            // reader would take the first: such a file is no page's.
            if (value.member(name) != nullptr) {
                return fail(std::string(nameTwice) + quoted(name) + " twice");
            }
            // names[k] belongs to items[k], and member relies on it. The name goes in first and
            // its item follows below; a failure between the two discards the whole document.
            value.names.push_back(std::move(name));
            skipSpace();
            if (at_ == text_.size() || text_[at_] != ':') {
                return fail("a member without :");
            }
            ++at_;
            return parse(value.items.emplace_back(), depth + 1);
        });
    }

    // A view, not a copy: the text must outlive the Parser. at_ never passes its size, which keeps
    // the substr calls from throwing.
    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

// Returns null for an absent name, and for an array, whose names stay empty. The pointer leads
// into items and lasts only while that vector is unchanged.
const JsonValue* JsonValue::member(std::string_view name) const {
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k] == name) {
            return &items[k];
        }
    }
    return nullptr;
}

// Judged by value, not spelling: 3.0 and 1e2 pass, 2.5 and 2147483648 do not. A double holds both
// int limits exactly, so after this test a cast to int loses nothing.
bool JsonValue::isInt() const {
    return kind == Kind::number && std::floor(number) == number &&
           number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// error is written only on failure, so callers should go by the returned optional.
std::optional<JsonValue> parseJson(std::string_view text, std::string& error) {
    return Parser(text).document(error);
}

}  // namespace trace
