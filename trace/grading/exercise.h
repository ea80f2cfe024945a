#ifndef QUICKSORT_TRACE_EXERCISE_H
#define QUICKSORT_TRACE_EXERCISE_H

// The exercise a teacher's link sets, as the page reads it after # (see
// quicksort-trace(1)'s page address): its values, listed or drawn, the same
// for all or for each learner, its mode, Ask and title, which each graded
// file must share. No exceptions; drawing values reseeds rand().

#include "grading/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// Values a link draws in place of listing them: count of them after
// srand(seed), or for each learner after srand(learnerSeed(seed, name)).
struct Draw {
    int count = 0;
    std::uint32_t seed = 1;
    bool perLearner = false;
};

struct Exercise {
    std::string fragment;     // the link's part after #, as the page reads it
    std::vector<int> values;  // listed, or drawn alike for all; empty per learner
    std::optional<Draw> draw;
    std::optional<int> mastery;  // the percentage of the score that passes
    std::string mode;
    int ask = 2;
    std::string title;
};

// The exercise link sets (the whole link, or what follows its #), or
// nothing, with error saying which field is not an exercise's.
std::optional<Exercise> exerciseOf(std::string_view link, std::string& error);

// Which field of grade is not the exercise's, in words; "" where all are.
// Per learner, the values must be those drawn for the name grade holds.
std::string exerciseProblem(const Exercise& exercise, const Grade& grade);

}  // namespace trace

#endif
