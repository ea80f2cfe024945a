#ifndef QUICKSORT_TRACE_EXERCISE_LINK_H
#define QUICKSORT_TRACE_EXERCISE_LINK_H

// The exercise a teacher's link sets after its #, by the one grammar that
// the page (through its WebAssembly module) and quicksort-trace both read it
// with: exercise=1 with the fields values=, random=, seed=, per=, mode=,
// ask=, title= and mastery=, each percent-decoded as UTF-8, and what each
// must be. No I/O.

#include "core/misconceptions.h"
#include "core/modes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// Values a link draws in place of listing them: count of them after
// srand(seed), or for each learner after srand(learnerSeed(seed, name));
// where reveal names misconceptions, values that give each of them places
// to show instead (see revealingValues in grading/diagnosis.h).
struct Draw {
    int count = 0;
    std::uint32_t seed = 1;
    bool perLearner = false;
    std::vector<Misconception> reveal;
};

struct ExerciseLink {
    std::string fragment;     // what follows the link's #, as written
    std::vector<int> values;  // as listed; empty where drawn or, the page's own, not given
    std::optional<Draw> draw;
    std::optional<int> mastery;  // the percentage of the score that passes
    Mode mode = Mode::watch;     // watch where none is given
    int ask = 2;
    std::string title;
};

// text with each %XX made the byte it stands for, where the whole is
// well-formed UTF-8; nothing where a % begins no escape or the bytes are
// not UTF-8.
std::optional<std::string> decodedField(std::string_view text);

// The exercise that link (the whole link, or what follows its #) sets, or
// nothing: with error empty where it sets none (it has no exercise=), else
// with error the sentence that says which field is first not an exercise's,
// as the page and the program both show it.
std::optional<ExerciseLink> exerciseLinkOf(std::string_view link, std::string& error);

// The exercise as JSON for the page: mode, ask (as its Ask list names it),
// title, mastery, values (null where drawn) and draw (random, seed,
// perLearner, reveal as ids; null where listed).
std::string exerciseJson(const ExerciseLink& exercise);

}  // namespace trace

#endif
