#ifndef QUICKSORT_TRACE_EXERCISE_H
#define QUICKSORT_TRACE_EXERCISE_H

// The exercise a teacher's link sets, as the page reads it after # (see
// quicksort-trace(1)'s page address): its values, listed or drawn, the same
// for all or for each learner, its mode, Ask and title, which each graded
// file must share. No exceptions; drawing values reseeds rand().

#include "core/exercise_link.h"
#include "grading/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// An exercise as a teacher's link sets it; values drawn alike for all are
// drawn into values too.
using Exercise = ExerciseLink;

// The exercise link (the whole link, or what follows its #) sets, as the
// page takes it, or nothing, with error saying why.
std::optional<Exercise> exerciseOf(std::string_view link, std::string& error);

// The values exercise, drawing them for each learner, draws for the
// learner named name; nothing where its reveal= finds none.
std::optional<std::vector<int>> learnerValues(const Exercise& exercise, std::string_view name);

// Which field of grade is not the exercise's, in words; "" where all are.
// Per learner, the values must be those drawn for the name grade holds.
std::string exerciseProblem(const Exercise& exercise, const Grade& grade);

}  // namespace trace

#endif
