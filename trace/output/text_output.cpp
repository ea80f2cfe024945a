#include "output/text_output.h"

#include <algorithm>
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

// Text with the width it takes on screen, which escapes do not count in.
struct Cell {
    std::string text;
    std::size_t width = 0;

    void add(const std::string& plain, const char* escape = nullptr) {
        if (escape != nullptr) {
            text += cat(escape, plain, "\x1b[0m");
        } else {
            text += plain;
        }
        width += plain.size();
    }
};

constexpr const char* pivotColour = "\x1b[1;33m";
constexpr const char* iColour = "\x1b[1;32m";
constexpr const char* jColour = "\x1b[1;36m";

std::string padded(const Cell& cell, std::size_t width) {
    return cell.text + std::string(width - std::min(width, cell.width), ' ');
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
// colour, the pivot and the values at i and j coloured as well.
Cell arrayCell(const std::vector<int>& array, const Call& call, int i, int j, bool pivotPlaced,
               bool colour) {
    const int pivotAt = pivotPlaced ? call.index : call.high;
    Cell cell;
    for (int k = 0; k < static_cast<int>(array.size()); ++k) {
        cell.add(cat(k > 0 ? " " : "", k == call.low ? "[" : ""));
        const std::string value = std::to_string(array[k]);
        const std::string shown = k == pivotAt ? cat("(", value, ")") : value;
        cell.add(cat(k == i ? "i>" : "", shown, k == j ? "<j" : ""),
                 colour ? colourAt(k, pivotAt, i, j) : nullptr);
        cell.add(k == call.high ? "]" : "");
    }
    return cell;
}

struct Row {
    Cell what;
    Cell array;
    int i = 0;
    int j = 0;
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

// The rows of one call: the start, each run of one index's scan as one row
// (its passes and where it stops), each exchange, and the pivot's move.
// array is the whole array before the call, and after it on return.
std::vector<Row> rowsOf(const Call& call, std::vector<int>& array, bool colour) {
    std::vector<Row> rows;
    const auto addRow = [&](const std::string& what, int i, int j, bool pivotPlaced) {
        Row& row = rows.emplace_back();
        row.what.add(what);
        row.array = arrayCell(array, call, i, j, pivotPlaced, colour);
        row.i = i;
        row.j = j;
    };
    addRow("start", call.low, call.high, false);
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
                addRow(stopText(step, passed, array), step.i, step.j, false);
                passed.clear();
                break;
            case StepKind::exchange:
                std::swap(array[step.i], array[step.j]);
                addRow(cat("exchange ", array[step.j], " and ", array[step.i]), step.i, step.j,
                       false);
                break;
            case StepKind::meet:
                break;
            case StepKind::pivot:
                std::swap(array[step.i], array[call.high]);
                addRow(cat("exchange the pivot into index ", step.i), step.i, step.j, true);
                break;
        }
    }
    return rows;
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

// Every call's steps as a table, replaying them on a copy of the input.
std::string stepsText(const Trace& trace, bool colour) {
    std::string text;
    std::vector<int> array = trace.input;
    for (const Call& call : trace.calls) {
        const std::vector<int> before = array;
        const std::vector<Row> rows = rowsOf(call, array, colour);
        std::size_t whatWidth = 4;
        std::size_t arrayWidth = 5;
        // i and j stay within the range, so high has the most digits.
        const std::size_t indexWidth = std::to_string(call.high).size();
        for (const Row& row : rows) {
            whatWidth = std::max(whatWidth, row.what.width);
            arrayWidth = std::max(arrayWidth, row.array.width);
        }
        text += callHeading(call);
        Cell whatHeading;
        whatHeading.add("step");
        Cell arrayHeading;
        arrayHeading.add("array");
        text += cat("  ", padded(whatHeading, whatWidth), "  ", padded(arrayHeading, arrayWidth),
                    "  ", rightAligned("i", indexWidth), "  ", rightAligned("j", indexWidth), "\n");
        for (const Row& row : rows) {
            text += cat("  ", padded(row.what, whatWidth), "  ", padded(row.array, arrayWidth),
                        "  ", rightAligned(std::to_string(row.i), indexWidth), "  ",
                        rightAligned(std::to_string(row.j), indexWidth), "\n");
        }
        text += cat("  returns ", call.index, "\n", closedFormText(call, before), "\n");
    }
    return text;
}

}  // namespace

std::string columnsText(const std::vector<std::string>& headings,
                        const std::vector<std::vector<std::string>>& lines,
                        std::size_t leftAligned) {
    std::vector<std::size_t> widths;
    widths.reserve(headings.size());
    for (const std::string& heading : headings) {
        widths.push_back(heading.size());
    }
    for (const auto& line : lines) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            widths[k] = std::max(widths[k], line[k].size());
        }
    }
    const auto format = [&widths, leftAligned](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const bool last = k + 1 == cells.size();
            line += cat(k == 0 ? "" : "  ",
                        k < leftAligned
                            ? (last ? cells[k] : padded({cells[k], cells[k].size()}, widths[k]))
                            : rightAligned(cells[k], widths[k]));
        }
        return line + "\n";
    };
    std::string text = format(headings);
    for (const auto& line : lines) {
        text += format(line);
    }
    return text;
}

namespace {

// One line per call, in columns.
std::string callsText(const Trace& trace) {
    std::vector<std::vector<std::string>> lines;
    lines.reserve(trace.calls.size());
    for (const Call& call : trace.calls) {
        lines.push_back({std::to_string(call.depth), std::to_string(call.frame),
                         std::to_string(call.low), std::to_string(call.high),
                         std::to_string(call.pivot), std::to_string(call.index),
                         std::to_string(call.exchanges.size())});
    }
    return columnsText({"depth", "frame", "low", "high", "pivot", "index", "exchanges"}, lines) +
           "\n";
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

std::string textOf(const Trace& trace, bool colour) {
    return (trace.detail == Detail::steps ? stepsText(trace, colour) : callsText(trace)) +
           summaryText(trace);
}

}  // namespace trace
