#ifndef QUICKSORT_TRACE_INPUT_GIVEN_H
#define QUICKSORT_TRACE_INPUT_GIVEN_H

// What the options give the run to work on: the values to trace, from the
// arguments, the generator, an exercise or standard input, and the exercise
// --exercise names. Each refuses the run where what is given is bad.

#include "grading/exercise.h"
#include "program/options.h"

#include <optional>
#include <vector>

namespace trace {

struct Input {
    std::vector<int> values;
    std::optional<unsigned> seed;  // for values drawn from the generator
};

// The values given as arguments, or on standard input where none are.
std::vector<int> valuesGiven(const Options& options);

// The values to trace. An exercise that draws values for each learner
// traces those drawn from its seed, which its page draws again by name.
Input inputOf(const Options& options, const std::optional<Exercise>& exercise);

// The exercise --exercise names, if it is given.
std::optional<Exercise> exerciseGiven(const Options& options);

}  // namespace trace

#endif
