/*
 * Turns raw bytes, numbers and lists into text for terminals, JSON, XML and aligned tables. UTF-8
 * decoding is the base: the terminal escaping and the XML writer both walk their input with
 * utf8At, which marks a broken character with size 0, and then step on by one byte so that the
 * walk goes on. The JSON writer goes byte by byte instead. Tables take two passes, widths first
 * and lines after, since the padding relies on each width covering its cell. The functions share
 * no mutable state.
 */
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace trace {

namespace {

// What a UTF-8 lead byte starts: how many bytes, and the range the second
// byte must lie in for the character to be neither overlong, a surrogate,
// nor past U+10FFFF; size 0 for a byte that starts none.
struct Sequence {
    std::size_t size = 0;
    unsigned lowest = 0x80;
    unsigned highest = 0xbf;
};

// ASCII never gets here, since utf8At answers it first. Size 0 is left for continuation bytes, for
// 0xc0 and 0xc1, which could only start overlong pairs, and for 0xf5 and up, which would pass
// U+10FFFF.
Sequence sequenceOf(unsigned lead) {
    if (lead >= 0xc2 && lead <= 0xdf) {
        return {2};
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        // After 0xe0 a second byte below 0xa0 would be overlong; after 0xed one above 0x9f would
        // make a surrogate.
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
    // Checked before any later byte is read, so a character cut off by the end of text gives size
    // 0, not a read past the end.
    if (sequence.size == 0 || at + sequence.size > text.size()) {
        return {};
    }
    // The mask keeps the lead's payload bits: 0x1f, 0x0f or 0x07 for 2, 3 or 4 bytes. The bytes e2
    // 82 ac give 0x2, then 0x82, then 0x20ac.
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
        // The limit counts bytes of text, not of the longer escaped result, and is tested before
        // anything is added. With most 40, a three-byte character at 39 would end at 42, so it is
        // left out whole.
        if (at + (size == 0 ? 1 : size) > most) {
            break;
        }
        if (size > 0) {
            result += text.substr(at, size);
            at += size;
            continue;
        }
        // Only one byte is consumed, even of a broken sequence, so a good character right after it
        // is still found and shown.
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
    // The dots stand outside the closing quote, so they can't be taken for part of the token.
    result += token.size() > shownBytes ? "'..." : "'";
    return result;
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

std::string fixedText(double value, int decimals) {
    long long scale = 1;
    for (int k = 0; k < decimals; ++k) {
        scale *= 10;
    }
    // llround takes halves away from zero. The scaled value must fit in a long long.
    const long long scaled = std::llround(value * static_cast<double>(scale));
    const long long size = scaled < 0 ? -scaled : scaled;
    // The sign comes from the rounded number, so -0.001 to two decimals is "0.00", without a
    // minus.
    std::string text = scaled < 0 ? "-" : "";
    text += std::to_string(size / scale);
    if (decimals > 0) {
        const std::string part = std::to_string(size % scale);
        // Zeros lost from the front of the fraction are put back: 1.05 to two decimals is 105,
        // whose remainder "5" needs one zero before it.
        text.append(1, '.').append(static_cast<std::size_t>(decimals) - part.size(), '0');
        text += part;
    }
    return text;
}

// Appended, since g++ 12 warns wrongly of a short literal added to a string
// here.
std::string xmlText(std::string_view text) {
    std::string xml;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = utf8At(text, at);
        const bool control = character.code < 0x20 && character.code != '\t' &&
                             character.code != '\n' && character.code != '\r';
        if (character.size == 0 || control) {
            xml += "\xef\xbf\xbd";
            // Each broken byte gets its own replacement character.
            at += character.size == 0 ? 1 : character.size;
            continue;
        }
        switch (character.code) {
            case '&':
                xml += "&amp;";
                break;
            case '<':
                xml += "&lt;";
                break;
            case '>':
                xml += "&gt;";
                break;
            case '"':
                xml += "&quot;";
                break;
            case '\'':
                xml += "&apos;";
                break;
            default:
                xml += text.substr(at, character.size);
        }
        at += character.size;
    }
    return xml;
}

std::vector<std::string> numbers(const std::vector<int>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const int value : values) {
        texts.push_back(std::to_string(value));
    }
    return texts;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // Between each two parts, empty ones too: an empty CSV cell is a cell.
        if (k > 0) {
            text += separator;
        }
        text += parts[k];
    }
    return text;
}

void widenColumns(std::vector<std::size_t>& widths, const std::vector<std::string>& cells) {
    for (std::size_t k = 0; k < cells.size(); ++k) {
        widths[k] = std::max(widths[k], cells[k].size());
    }
}

std::string columnLine(const std::vector<std::string>& cells,
                       const std::vector<std::size_t>& widths, std::size_t leftAligned) {
    std::string line;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const bool last = k + 1 == cells.size();
        // Unsigned, so a width smaller than its cell would wrap to a huge padding; widenColumns
        // must have seen these cells first.
        const std::size_t padding = widths[k] - cells[k].size();
        line.append(k == 0 ? 0 : 2, ' ');
        if (k < leftAligned) {
            line.append(cells[k]).append(last ? 0 : padding, ' ');
        } else {
            line.append(padding, ' ').append(cells[k]);
        }
    }
    // Empty cells at the end leave no spaces behind them.
    line.erase(line.find_last_not_of(' ') + 1);
    // When every cell is empty, find_last_not_of gives npos, and npos + 1 is 0, so the whole line
    // is erased and only the newline is left.
    return line + "\n";
}

std::string columnsText(const std::vector<std::string>& headings,
                        const std::vector<std::vector<std::string>>& lines,
                        std::size_t leftAligned) {
    // One width for each heading, so a line may have fewer cells than headings but not more.
    std::vector<std::size_t> widths(headings.size());
    widenColumns(widths, headings);
    for (const std::vector<std::string>& line : lines) {
        widenColumns(widths, line);
    }
    std::string text = columnLine(headings, widths, leftAligned);
    for (const std::vector<std::string>& line : lines) {
        text += columnLine(line, widths, leftAligned);
    }
    return text;
}

}  // namespace trace
