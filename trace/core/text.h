#ifndef QUICKSORT_TRACE_TEXT_H
#define QUICKSORT_TRACE_TEXT_H

// The text helpers every part of the trace shares: UTF-8 read a character
// at a time, text escaped to be shown or quoted, as a JSON string or as
// XML, numbers in fixed decimals and as text, lists joined, and lines of
// cells in columns. No I/O.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// Of a bad token, this many bytes are shown; a longer one is cut short.
constexpr std::size_t shownBytes = 40;

// A character of UTF-8 text: its code point and its bytes, size 0 where
// the bytes there are not a whole, well-formed character.
struct Utf8Character {
    char32_t code = 0;
    std::size_t size = 0;
};

// The character that starts text[at], at < text.size().
Utf8Character utf8At(std::string_view text, std::size_t at);

// text as it can be shown safely on a terminal or in a spreadsheet:
// characters that show as themselves whole, every other byte (controls,
// C1, the marks that reorder or hide text, broken UTF-8) as a \xNN escape;
// of a text longer than most bytes, the characters within them.
std::string escaped(std::string_view text, std::size_t most = std::string_view::npos);

// token in quotes, escaped, and one longer than shownBytes cut short at a
// character's end.
std::string quoted(std::string_view token);

// text as a JSON string, fit to stand inside a script element too: quotes,
// backslashes and control characters escaped, and '<' as well, so that no
// "</script>" ends the element early.
std::string jsonString(std::string_view text);

// value rounded to decimals places, "-1.50"; without the C library's
// formatting, which would tie the page's module to its output functions.
std::string fixedText(double value, int decimals);

// The parts one after another, separator between each two.
std::string joined(const std::vector<std::string>& parts, const char* separator);

// text as XML character data or an attribute's value: the five special
// characters as entities, and what XML 1.0 may not hold (control
// characters, bytes that are not UTF-8) as U+FFFD.
std::string xmlText(std::string_view text);

// Each value as decimal text.
std::vector<std::string> numbers(const std::vector<int>& values);

// The widths of columns that hold cells, each widened to its widest cell;
// widths holds a width for each cell.
void widenColumns(std::vector<std::size_t>& widths, const std::vector<std::string>& cells);

// One line of cells in columns of widths, two spaces apart: the first
// leftAligned to the left, the others to the right; no space ends the line.
std::string columnLine(const std::vector<std::string>& cells,
                       const std::vector<std::size_t>& widths, std::size_t leftAligned);

// Lines of cells in columns, each as wide as its widest cell or heading,
// as columnLine lays them out.
std::string columnsText(const std::vector<std::string>& headings,
                        const std::vector<std::vector<std::string>>& lines,
                        std::size_t leftAligned = 0);

}  // namespace trace

#endif
