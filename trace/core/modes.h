#ifndef QUICKSORT_TRACE_MODES_H
#define QUICKSORT_TRACE_MODES_H

// The page's ways of learning, as an exercise link and a learner's result
// name them, in the order of the page's Mode list (rules::modeNames).
// No I/O.

#include "page_rules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace trace {

enum class Mode : std::uint8_t { watch, predict, partition, practice, present, measure, compare };

constexpr std::string_view nameOf(Mode mode) {
    return rules::modeNames[static_cast<std::size_t>(mode)];
}

// The mode name names, or nothing where it names none.
constexpr std::optional<Mode> modeNamed(std::string_view name) {
    for (std::size_t k = 0; k < rules::modeNames.size(); ++k) {
        if (rules::modeNames[k] == name) {
            return static_cast<Mode>(k);
        }
    }
    return std::nullopt;
}

static_assert(rules::modeNames.size() == 7 && nameOf(Mode::watch) == "watch" &&
                  nameOf(Mode::predict) == "predict" && nameOf(Mode::partition) == "partition" &&
                  nameOf(Mode::practice) == "practice" && nameOf(Mode::present) == "present" &&
                  nameOf(Mode::measure) == "measure" && nameOf(Mode::compare) == "compare",
              "a Mode for each of rules::modeNames, in its order");

// Whether a learner's work in mode is saved as a result, to grade or to
// report to a course.
constexpr bool savesResult(Mode mode) { return mode == Mode::predict || mode == Mode::partition; }

}  // namespace trace

#endif
