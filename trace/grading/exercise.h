#ifndef QUICKSORT_TRACE_EXERCISE_H
#define QUICKSORT_TRACE_EXERCISE_H

// The exercise a teacher's link sets, as the page reads it after # (see
// quicksort-trace(1)'s page address): its values, mode, Ask and title,
// which each graded file must share. No I/O and no exceptions.

#include "grading/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

struct Exercise {
    std::vector<int> values;
    std::string mode;
    int ask = 2;
    std::string title;
};

// The exercise link sets (the whole link, or what follows its #), or
// nothing, with error saying which field is not an exercise's.
std::optional<Exercise> exerciseOf(std::string_view link, std::string& error);

// Which field of grade is not the exercise's, in words; "" where all are.
std::string exerciseProblem(const Exercise& exercise, const Grade& grade);

}  // namespace trace

#endif
