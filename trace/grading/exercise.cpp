#include "grading/exercise.h"

#include "core/input.h"
#include "core/learner.h"
#include "drawn_values.h"
#include "grading/grade_words.h"

namespace trace {

std::optional<Exercise> exerciseOf(std::string_view link, std::string& error) {
    std::optional<Exercise> exercise = exerciseLinkOf(link, error);
    if (!exercise) {
        if (error.empty()) {
            error = "the link sets no exercise: it has no exercise=1";
        }
        return std::nullopt;
    }
    if (exercise->draw && !exercise->draw->perLearner) {
        exercise->values = quicksort_demo::drawnValues(exercise->draw->count, exercise->draw->seed);
    }
    return exercise;
}

std::string exerciseProblem(const Exercise& exercise, const Grade& grade) {
    if (exercise.draw && exercise.draw->perLearner) {
        if (normalisedName(grade.name).empty()) {
            return "it has no name, which the exercise draws each learner's values from";
        }
        const std::vector<int> drawn = quicksort_demo::drawnValues(
            exercise.draw->count, learnerSeed(exercise.draw->seed, grade.name));
        if (grade.values != drawn) {
            return "its values are not those drawn for its name, " + joined(numbers(drawn), " ");
        }
    } else if (grade.values != exercise.values) {
        return "its values are not the exercise's, " + joined(numbers(exercise.values), " ");
    }
    if (grade.mode != exercise.mode) {
        return "its mode is not the exercise's, " + std::string(nameOf(exercise.mode));
    }
    if (exercise.mode == Mode::predict && grade.ask != exercise.ask) {
        return "its ask is not the exercise's, " + std::to_string(exercise.ask);
    }
    if (grade.title != exercise.title) {
        return "its title is not the exercise's, " + quoted(exercise.title);
    }
    return "";
}

}  // namespace trace
