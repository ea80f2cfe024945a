#ifndef QUICKSORT_TRACE_MISCONCEPTIONS_H
#define QUICKSORT_TRACE_MISCONCEPTIONS_H

// Wrong ideas of the scan and of quickSort that learners hold, each as the
// answers it gives: from any place of a trace where Predict asks (or
// Partition it yourself asks for a move), what a learner following that
// idea, and otherwise the library's rules, would answer. One model of the
// scan answers for every idea, the right one too, so that an idea differs
// from the scan in its one rule alone. No I/O.

#include "core/trace.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

enum class Misconception : std::uint8_t {
    iPassesEqual,
    jStopsOnEqual,
    jStopsOnPivot,
    jPassesI,
    firstValuePivot,
    placeCountsEqual,
    oneIndexScan,
    exchangeAfterMeeting,
    leftPartFirst,
    leftFirstOnTie,
    rangeHoldsPivot,
};

// How a misconception is named: id in a CSV column and a link; idea, what
// the learner thinks, to follow "a scan in which"; rule, what the library
// does instead.
struct MisconceptionWords {
    std::string_view id;
    std::string_view idea;
    std::string_view rule;
};

inline constexpr std::array<MisconceptionWords, 11> misconceptionWords = {{
    {"i-passes-equal", "i passes values equal to the pivot",
     "i stops on them, so equal values go right"},
    {"j-stops-on-equal", "j stops on values equal to the pivot",
     "j passes them and stops only on a value less than the pivot"},
    {"j-stops-on-pivot", "j stops on the pivot itself at high",
     "j starts on the pivot and passes it, since it is not less than itself"},
    {"j-passes-i", "j goes on past i",
     "j stops where i is, so the scan never goes past where they meet"},
    {"first-value-pivot", "the first value is the pivot", "the pivot is the last value, at high"},
    {"place-counts-equal", "the pivot's place counts the values not greater than it",
     "the pivot lands just after the values less than it, and equal values stay right of it"},
    {"one-index-scan", "one index moves each smaller value forward",
     "j comes from the right, so the exchange takes the last smaller value, not the next"},
    {"exchange-after-meeting", "i and j exchange once more when they meet",
     "the round ends where they meet, with no exchange, and the pivot goes there"},
    {"left-part-first", "quickSort takes the left part first",
     "it takes the smaller part first, so that its stack stays short"},
    {"left-first-on-tie", "quickSort takes the left part first when the two are as long",
     "on a tie it takes the right part first"},
    {"range-holds-pivot", "the next range holds the pivot",
     "the pivot is in its place for good, and the parts leave it out"},
}};

constexpr std::size_t misconceptionCount = misconceptionWords.size();

constexpr const MisconceptionWords& wordsOf(Misconception idea) {
    return misconceptionWords[static_cast<std::size_t>(idea)];
}

// The misconception of id, or nothing where id names none.
constexpr std::optional<Misconception> misconceptionNamed(std::string_view id) {
    for (std::size_t k = 0; k < misconceptionCount; ++k) {
        if (misconceptionWords[k].id == id) {
            return static_cast<Misconception>(k);
        }
    }
    return std::nullopt;
}

// The ids of every misconception, in order, a comma and a space between.
std::string misconceptionIds();

// The misconceptions list names, ids with commas between; nothing, with
// unknown the first part that names none, where a part does not.
std::optional<std::vector<Misconception>> misconceptionsNamed(std::string_view list,
                                                              std::string_view& unknown);

// Whether i passes value, against pivot, as idea has it (the scan's rule
// where idea is empty): past values less than the pivot, or not greater
// where i passes equal values. The model of the answers and the sorts that
// hold the ideas (core/variant_sort.h) both scan by it.
constexpr bool iPassesValue(std::optional<Misconception> idea, int value, int pivot) {
    return idea == Misconception::iPassesEqual ? value <= pivot : value < pivot;
}

// Whether j passes value, at high where atHigh: past values not less than
// the pivot, the pivot itself at high among them; where j stops on equal
// values, past greater ones and the pivot itself; where j stops on the
// pivot, not past high.
constexpr bool jPassesValue(std::optional<Misconception> idea, bool atHigh, int value, int pivot) {
    if (idea == Misconception::jStopsOnEqual) {
        return atHigh || value > pivot;
    }
    return value >= pivot && !(idea == Misconception::jStopsOnPivot && atHigh);
}

// The answer to a question of kind (an index into rules::questionKinds)
// asked in trace's call before its step (-1 before the call's start), as the
// scan gives it where idea is empty, else as a learner holding idea would
// give it: indices, none for "i and j meet first"; nothing where the
// question has no answer there (or the idea none: j run out of the range).
// The trace has steps.
std::optional<std::vector<int>> modelAnswer(std::size_t kind, const Trace& trace, int call,
                                            int step, std::optional<Misconception> idea);

// What a learner holding idea would answer there, sorted, where that
// differs from the scan's answer; nothing where the idea gives the scan's
// answer, or none.
std::optional<std::vector<int>> wrongAnswer(Misconception idea, std::size_t kind,
                                            const Trace& trace, int call, int step);

// wrongAnswer of every idea there, by misconception, the place worked out
// once for all of them.
using WrongAnswers = std::array<std::optional<std::vector<int>>, misconceptionCount>;
WrongAnswers wrongAnswers(std::size_t kind, const Trace& trace, int call, int step);

}  // namespace trace

#endif
