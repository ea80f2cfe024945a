#include "output/text_output.h"

#include "core/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace trace {

namespace {

// The parts one after the other; ints as decimal.
std::string piece(const std::string& text) { return text; }
std::string piece(const char* text) { return text; }
std::string piece(long long value) { return std::to_string(value); }
std::string piece(int value) { return std::to_string(value); }
std::string piece(std::size_t value) { return std::to_string(value); }

template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string text;
    ((text += piece(parts)), ...);
    return text;
}

constexpr const char* pivotColour = "\x1b[1;33m";
constexpr const char* iColour = "\x1b[1;32m";
constexpr const char* jColour = "\x1b[1;36m";

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - std::min(width, text.size()), ' ');
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

// "1 exchange", "2 exchanges": count and noun, the noun plural but for 1.
std::string counted(long long count, const char* noun) {
    return cat(count, " ", noun, count == 1 ? "" : "s");
}

// "4", "4 and 9", "3, 1 and 2", or past four values just how many.
std::string listOf(const std::vector<int>& values) {
    constexpr std::size_t mostNamed = 4;
    if (values.size() > mostNamed) {
        return counted(static_cast<long long>(values.size()), "value");
    }
    std::string text;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) {
            text += k + 1 == values.size() ? " and " : ", ";
        }
        text += std::to_string(values[k]);
    }
    return text;
}

// The colour of the value at k in colour text: the pivot's, i's, j's or none.
const char* colourAt(int k, int pivotAt, int i, int j) {
    if (k == pivotAt) {
        return pivotColour;
    }
    if (k == i) {
        return iColour;
    }
    return k == j ? jColour : nullptr;
}

// The whole array, the call's range in brackets; the pivot (while at high,
// and where it lands) in parentheses; the value at i marked "i>" and the
// value at j "<j", so that a reader without colour sees them too; in
// colour, the pivot and the values at i and j coloured as well. Appended to
// line, value by value, since a row holds the whole array.
void appendArray(std::string& line, const std::vector<int>& array, const Call& call, int i, int j,
                 bool pivotPlaced, bool colour) {
    const int pivotAt = pivotPlaced ? call.index : call.high;
    for (int k = 0; k < static_cast<int>(array.size()); ++k) {
        if (k > 0) {
            line += ' ';
        }
        if (k == call.low) {
            line += '[';
        }
        const char* const escape = colour ? colourAt(k, pivotAt, i, j) : nullptr;
        if (escape != nullptr) {
            line += escape;
        }
        if (k == i) {
            line += "i>";
        }
        if (k == pivotAt) {
            line += '(';
        }
        std::array<char, 12> digits{};  // "-2147483648" and more
        line.append(digits.data(), std::to_chars(digits.begin(), digits.end(), array[k]).ptr);
        if (k == pivotAt) {
            line += ')';
        }
        if (k == j) {
            line += "<j";
        }
        if (escape != nullptr) {
            line += "\x1b[0m";
        }
        if (k == call.high) {
            line += ']';
        }
    }
}

// The width appendArray's text takes on screen: every value's digits, the
// spaces between them, the brackets and parentheses, and the marks of i and
// j where they are in the array. digits is the sum over the array's values,
// which exchanges do not change.
std::size_t arrayWidth(std::size_t digits, std::size_t count, int i, int j) {
    const auto within = [count](int k) { return k >= 0 && static_cast<std::size_t>(k) < count; };
    return digits + (count - 1) + 4 + (within(i) ? 2 : 0) + (within(j) ? 2 : 0);
}

std::size_t digitsOf(const std::vector<int>& values) {
    std::size_t digits = 0;
    for (const int value : values) {
        digits += std::to_string(value).size();
    }
    return digits;
}

// One row of a call's table, once the array holds what it shows.
struct Row {
    std::string what;
    int i = 0;
    int j = 0;
    bool pivotPlaced = false;
};

// What the row of an index that stops says: the values it passed on its
// way there, and what it stops on.
std::string stopText(const Step& step, const std::vector<int>& passed,
                     const std::vector<int>& array) {
    const bool isI = step.kind == StepKind::iStops;
    std::string what = isI ? "i " : "j ";
    if (!passed.empty()) {
        what += cat("passes ", listOf(passed), ", ");
    }
    if (step.i == step.j) {
        return what + (isI ? "stops where j is" : "stops where i is");
    }
    return what + cat("stops on ", array[isI ? step.i : step.j]);
}

// Calls visit(row) for each row of one call: the start, each run of one
// index's scan as one row (its passes and where it stops), each exchange,
// and the pivot's move. array is the whole array before the call, and
// after it on return; as visit reads it, it holds what the row shows.
template <typename Visit>
void forEachRow(const Call& call, std::vector<int>& array, Visit visit) {
    visit(Row{"start", call.low, call.high, false});
    std::vector<int> passed;
    for (const Step& step : call.steps) {
        switch (step.kind) {
            case StepKind::iPasses:
                passed.push_back(array[step.i - 1]);
                break;
            case StepKind::jPasses:
                passed.push_back(array[step.j + 1]);
                break;
            case StepKind::iStops:
            case StepKind::jStops:
                visit(Row{stopText(step, passed, array), step.i, step.j, false});
                passed.clear();
                break;
            case StepKind::exchange:
                std::swap(array[step.i], array[step.j]);
                visit(Row{cat("exchange ", array[step.j], " and ", array[step.i]), step.i, step.j,
                          false});
                break;
            case StepKind::meet:
                break;
            case StepKind::pivot:
                std::swap(array[step.i], array[call.high]);
                visit(Row{cat("exchange the pivot into index ", step.i), step.i, step.j, true});
                break;
        }
    }
}

// "7 at 1, 9 at 3": the values at the given indices of before.
std::string valuesAt(const std::vector<int>& at, const std::vector<int>& before) {
    std::string text;
    for (const int k : at) {
        text += cat(text.empty() ? "" : ", ", before[k], " at ", k);
    }
    return text.empty() ? "none" : text;
}

// c, the zones, their misplaced values and the pairs they form, against the
// array before the call.
std::string closedFormText(const Call& call, const std::vector<int>& before) {
    const ClosedForm& form = call.closedForm;
    std::string text =
        cat("  closed form: c = ", form.count, form.count == 1 ? " value" : " values",
            " less than the pivot, so i and j meet at ", form.split, "\n");
    const auto zone = [](int from, int to) {
        return from > to ? std::string("empty") : cat("[", from, ", ", to, "]");
    };
    text +=
        cat("    left zone ", zone(call.low, form.split - 1),
            ", misplaced (not less than the pivot): ", valuesAt(form.leftMisplaced, before), "\n");
    text += cat("    right zone ", zone(form.split, call.high - 1),
                ", misplaced (less than the pivot): ", valuesAt(form.rightMisplaced, before), "\n");
    text += "    pairs:";
    if (form.leftMisplaced.empty()) {
        text += " none";
    }
    for (std::size_t k = 0; k < form.leftMisplaced.size(); ++k) {
        const int left = form.leftMisplaced[k];
        const int right = form.rightMisplaced[k];
        text += cat(k == 0 ? " " : ", ", before[left], " at ", left, " with ", before[right],
                    " at ", right);
    }
    return text + "\n";
}

std::string callHeading(const Call& call) {
    return cat("partition(", call.low, ", ", call.high, ") at depth ", call.depth, ", pivot ",
               call.pivot, "\n");
}

// Every call's steps as a table, replaying them on a copy of the input. A
// table's columns are as wide as their widest row, so each call's rows are
// gone through twice: once for the widths, once to write them, one by one.
void writeSteps(const Trace& trace, bool colour, const Sink& sink) {
    std::vector<int> array = trace.input;
    const std::size_t digits = digitsOf(array);
    const std::size_t count = array.size();
    for (const Call& call : trace.calls) {
        const std::vector<int> before = array;
        std::size_t whatWidth = 4;
        std::size_t widest = 5;
        std::vector<int> scratch = before;
        forEachRow(call, scratch, [&](const Row& row) {
            whatWidth = std::max(whatWidth, row.what.size());
            widest = std::max(widest, arrayWidth(digits, count, row.i, row.j));
        });
        // i and j stay within the range, so high has the most digits.
        const std::size_t indexWidth = std::to_string(call.high).size();
        sink(callHeading(call));
        sink(cat("  ", padded("step", whatWidth), "  ", padded("array", widest), "  ",
                 rightAligned("i", indexWidth), "  ", rightAligned("j", indexWidth), "\n"));
        std::string line;
        forEachRow(call, array, [&](const Row& row) {
            line = "  " + padded(row.what, whatWidth) + "  ";
            appendArray(line, array, call, row.i, row.j, row.pivotPlaced, colour);
            line += std::string(widest - arrayWidth(digits, count, row.i, row.j), ' ');
            line += cat("  ", rightAligned(std::to_string(row.i), indexWidth), "  ",
                        rightAligned(std::to_string(row.j), indexWidth), "\n");
            sink(line);
        });
        sink(cat("  returns ", call.index, "\n", closedFormText(call, before), "\n"));
    }
}

}  // namespace

void writeColumns(const std::vector<std::string>& headings, std::size_t lineCount,
                  const CellsOf& cellsOf, std::size_t leftAligned, const Sink& sink) {
    std::vector<std::size_t> widths(headings.size());
    widenColumns(widths, headings);
    for (std::size_t line = 0; line < lineCount; ++line) {
        widenColumns(widths, cellsOf(line));
    }
    sink(columnLine(headings, widths, leftAligned));
    for (std::size_t line = 0; line < lineCount; ++line) {
        sink(columnLine(cellsOf(line), widths, leftAligned));
    }
}

namespace {

// One line per call, in columns.
void writeCalls(const Trace& trace, const Sink& sink) {
    const auto cellsOf = [&trace](std::size_t k) {
        const Call& call = trace.calls[k];
        return std::vector<std::string>{std::to_string(call.depth),
                                        std::to_string(call.frame),
                                        std::to_string(call.low),
                                        std::to_string(call.high),
                                        std::to_string(call.pivot),
                                        std::to_string(call.index),
                                        std::to_string(call.exchanges.size())};
    };
    writeColumns({"depth", "frame", "low", "high", "pivot", "index", "exchanges"},
                 trace.calls.size(), cellsOf, 0, sink);
    sink("\n");
}

std::string summaryText(const Trace& trace) {
    std::string text;
    if (trace.sorted.size() <= listedValues) {
        text += "sorted:";
        for (const int value : trace.sorted) {
            text += cat(" ", value);
        }
        text += "\n";
    } else {
        const bool sorted = std::is_sorted(trace.sorted.begin(), trace.sorted.end());
        text += cat(trace.sorted.size(), " values, ", sorted ? "sorted" : "NOT sorted", "\n");
    }
    const auto calls = static_cast<long long>(trace.calls.size());
    return text +
           cat(counted(calls, "partition call"), ", ", counted(trace.comparisons, "comparison"),
               ", ", counted(trace.exchanges, "exchange"), ", greatest depth ", trace.greatestDepth,
               ", call stack at most ", counted(trace.greatestStack, "frame"), " deep\n");
}

}  // namespace

void writeText(const Trace& trace, bool colour, const Sink& sink) {
    if (trace.detail == Detail::steps) {
        writeSteps(trace, colour, sink);
    } else {
        writeCalls(trace, sink);
    }
    sink(summaryText(trace));
}

}  // namespace trace
