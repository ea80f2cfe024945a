/*
 * Turns a link into the exercise it sets, then checks a grade against that exercise. exerciseOf
 * parses the link and, where one draw serves everyone, fills in values at once. Where values are
 * drawn per learner they depend on a name, so exerciseProblem works them out later through
 * learnerValues. Both routes end in valuesDrawn and differ only in the seed they pass.
 */
#include "grading/exercise.h"

#include "core/input.h"
#include "core/learner.h"
#include "drawn_values.h"
#include "grading/diagnosis.h"
#include "grading/grade_words.h"

namespace trace {

namespace {

// The values draw makes after seed (the draw's own, or a learner's) for an
// exercise in mode at ask: drawnValues, or revealingValues where it
// reveals; nothing where that finds none.
std::optional<std::vector<int>> valuesDrawn(const Draw& draw, std::uint32_t seed, Mode mode,
                                            int ask) {
    if (draw.reveal.empty()) {
        return quicksort_demo::drawnValues(draw.count, seed);
    }
    return revealingValues(draw.count, seed, mode, ask, draw.reveal);
}

}  // namespace

std::optional<Exercise> exerciseOf(std::string_view link, std::string& error) {
    std::optional<Exercise> exercise = exerciseLinkOf(link, error);
    if (!exercise) {
        // An empty error here means the link was read without complaint but sets no exercise, so
        // the caller still gets a reason.
        if (error.empty()) {
            error = "the link sets no exercise: it has no exercise=1";
        }
        return std::nullopt;
    }
    if (exercise->draw && !exercise->draw->perLearner) {
        std::optional<std::vector<int>> drawn =
            valuesDrawn(*exercise->draw, exercise->draw->seed, exercise->mode, exercise->ask);
        if (!drawn) {
            error =
                "This exercise link cannot be followed: " + revealFailure(exercise->draw->count) +
                ".";
            return std::nullopt;
        }
        exercise->values = std::move(*drawn);
    }
    return exercise;
}

// Precondition: exercise.draw is set, since it is dereferenced unchecked; exerciseProblem tests it
// first.
std::optional<std::vector<int>> learnerValues(const Exercise& exercise, std::string_view name) {
    return valuesDrawn(*exercise.draw, learnerSeed(exercise.draw->seed, name), exercise.mode,
                       exercise.ask);
}

// Checks run in a fixed order, values, mode, ask, title, and the first mismatch is the one
// reported.
std::string exerciseProblem(const Exercise& exercise, const Grade& grade) {
    if (exercise.draw && exercise.draw->perLearner) {
        if (normalisedName(grade.name).empty()) {
            return "it has no name, which the exercise draws each learner's values from";
        }
        const std::optional<std::vector<int>> drawn = learnerValues(exercise, grade.name);
        if (!drawn) {
            return "no values are drawn for its name: " + revealFailure(exercise.draw->count);
        }
        if (grade.values != *drawn) {
            return "its values are not those drawn for its name, " + joined(numbers(*drawn), " ");
        }
    } else if (grade.values != exercise.values) {
        return "its values are not the exercise's, " + joined(numbers(exercise.values), " ");
    }
    // grade.mode is optional, and an empty one compares unequal to every mode, so a file that
    // names none is caught here.
    if (grade.mode != exercise.mode) {
        return "its mode is not the exercise's, " + std::string(nameOf(exercise.mode));
    }
    // Ask counts only in Predict; in the other mode a difference is ignored.
    if (exercise.mode == Mode::predict && grade.ask != exercise.ask) {
        return "its ask is not the exercise's, " + std::to_string(exercise.ask);
    }
    if (grade.title != exercise.title) {
        return "its title is not the exercise's, " + quoted(exercise.title);
    }
    return "";
}

}  // namespace trace
