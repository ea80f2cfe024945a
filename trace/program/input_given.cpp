#include "program/input_given.h"

#include "core/input.h"
#include "core/text.h"
#include "drawn_values.h"
#include "program/outputs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace trace {

namespace {

// The values on standard input, read as each piece arrives, so that reading
// ends as soon as they are known to be bad, though the writer goes on; or
// the run fails.
Values standardInput() {
    ValueReader reader;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            refuse(std::string("cannot read standard input: ") + std::strerror(errno));
        }
        if (n == 0 || !reader.feed(std::string_view(buffer, static_cast<std::size_t>(n)))) {
            return reader.finish();
        }
    }
}

// Why argument, which holds white space, is no value: several values in
// one argument, quoted together, say how to give them; any other is not an
// integer.
std::string whyNotOneValue(std::string_view argument) {
    const Values inside = parseValues(argument);
    if (inside.error != InputError::none || inside.values.size() < 2) {
        return describe(InputError::notInteger, argument);
    }
    std::vector<std::string> apart;
    for (const int value : inside.values) {
        apart.push_back(std::to_string(value));
    }
    return "one argument holds " + std::to_string(inside.values.size()) +
           " values: " + quoted(argument) + "; give each as an argument of its own, as in " +
           quoted(joined(apart, " ")) + ", or the argument without spaces";
}

// The values of the arguments: each argument is one token, or a value and
// its comma, so one that holds white space, or none at all, is bad.
Values argumentValues(const std::vector<std::string_view>& arguments) {
    ValueReader reader;
    for (const std::string_view argument : arguments) {
        if (argument.empty()) {
            refuse(describe(InputError::notInteger, argument));
        }
        if (argument.find_first_of(" \t\n\r\v\f") != std::string_view::npos) {
            refuse(whyNotOneValue(argument));
        }
        if (!reader.feed(argument) || !reader.feed(" ")) {
            break;
        }
    }
    return reader.finish();
}

}  // namespace

std::vector<int> valuesGiven(const Options& options) {
    const Values read = options.values.empty() ? standardInput() : argumentValues(options.values);
    if (read.error != InputError::none) {
        refuse(describe(read.error, read.token));
    }
    return read.values;
}

Input inputOf(const Options& options, const std::optional<Exercise>& exercise) {
    if (exercise) {
        if (!exercise->draw) {
            return {exercise->values, std::nullopt};
        }
        const Draw& draw = *exercise->draw;
        return {quicksort_demo::drawnValues(draw.count, draw.seed), draw.seed};
    }
    if (options.demo) {
        const unsigned seed = quicksort_demo::seedGenerator();
        return {quicksort_demo::drawnValues(quicksort_demo::elementCount, seed), seed};
    }
    if (options.randomCount) {
        const unsigned seed = options.seed.value_or(1);
        return {quicksort_demo::drawnValues(static_cast<int>(*options.randomCount), seed), seed};
    }
    return {valuesGiven(options), std::nullopt};
}

std::optional<Exercise> exerciseGiven(const Options& options) {
    if (!options.exercise) {
        return std::nullopt;
    }
    std::string error;
    std::optional<Exercise> exercise = exerciseOf(*options.exercise, error);
    if (!exercise) {
        refuse("--exercise: " + error);
    }
    if (exercise->values.empty() && !exercise->draw) {
        refuse(
            "--exercise: the link lists no values and draws none, so it is an exercise on the "
            "values of the page it is opened on; give values= or random= to make or grade one");
    }
    // A package is made of an exercise to report a learner's score.
    const bool reports = options.output != nullptr && options.output->needsExercise;
    if ((options.grade || reports) && !savesResult(exercise->mode)) {
        refuse("--exercise: mode=" + std::string(nameOf(exercise->mode)) +
               " saves no result to grade or report; " +
               (options.grade ? std::string("--grade") : std::string(options.output->flag)) +
               " takes an exercise in predict or partition");
    }
    return exercise;
}

}  // namespace trace
