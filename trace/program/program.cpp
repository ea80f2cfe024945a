#include "program/program.h"

#include "core/measure.h"
#include "core/statuses.h"
#include "core/trace.h"
#include "output/compare_output.h"
#include "output/text_output.h"
#include "program/audit_run.h"
#include "program/grade_run.h"
#include "program/input_given.h"
#include "program/options.h"
#include "program/outputs.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trace {

namespace {

// The output options choose, text on standard output where they name none.
const Output& chosenOutput(const Options& options) {
    return options.output != nullptr ? *options.output : textOutput();
}

// Writes what produce makes where the chosen output goes: its path, or
// standard output.
int writeChosen(const Options& options, const Producer& produce) {
    return writeOutput(chosenOutput(options).takesPath ? options.outputPath : "-", produce);
}

// Measures the shapes, the given values among them, with sort, and writes
// the rows by the output given; returns the exit status.
int runMeasure(const Options& options, ObservedSort sort) {
    const std::vector<int> values =
        measuresGivenValues(options) ? valuesGiven(options) : std::vector<int>{};
    const auto [least, greatest] = options.sizes.value_or(std::pair{leastSize, greatestSize});
    const Measurement measurement =
        measure(*options.shapes, doublings(least, greatest), values, sort);
    if (!measurement.error.empty()) {
        refuse("--measure: " + measurement.error + "; measure smaller sizes");
    }
    for (const Row& row : measurement.rows) {
        if (!row.count.agrees) {
            std::fprintf(stderr,
                         "quicksort-trace: internal error: partition put a pivot of %s at %d "
                         "values where the scan would not\n",
                         std::string(nameOf(row.shape)).c_str(), row.n);
            return internalError;
        }
    }
    return writeChosen(options, chosenOutput(options).ofMeasure(measurement));
}

// Sets the library's sort beside one that holds the misconception
// --compare names, on the values given, as text or the picture --svg asks
// for; returns the exit status.
int runCompare(const Options& options) {
    const Input input = inputOf(options, std::nullopt);
    if (input.values.size() > rules::boxLimit) {
        refuse("--compare shows at most " + std::to_string(rules::boxLimit) + " values, not " +
               std::to_string(input.values.size()));
    }
    if (options.output != nullptr) {
        return writeOutput(options.outputPath, madeOf(compareSvg(input.values, *options.compare)));
    }
    return writeOutput("-", madeOf(compareText(input.values, *options.compare)));
}

// Traces sort on the values given and writes the trace by the output
// given; returns the exit status.
int runTrace(const Options& options, ObservedSort sort) {
    const Output& output = chosenOutput(options);
    const std::optional<Exercise> exercise = exerciseGiven(options);
    const Input input = inputOf(options, exercise);
    const std::size_t count = input.values.size();
    if (count > output.mostValues) {
        refuse(std::string(output.flag) + " draws at most " + std::to_string(output.mostValues) +
               " values, not " + std::to_string(count) + "; use --html");
    }
    const Detail detail =
        options.detail.value_or(count <= listedValues ? Detail::steps : Detail::calls);
    Trace result = traceSort(input.values, detail, stepBudget, sort);
    result.seed = input.seed;
    if (result.status == Status::tooManySteps) {
        refuse(describeStepBudget(count) + "; use --calls");
    }
    if (result.status == Status::mismatch) {
        std::fprintf(stderr, "quicksort-trace: %s\n", describeMismatch(result).c_str());
        return internalError;
    }
    return writeChosen(options, output.ofTrace({result, exercise, options.scormVersion}));
}

}  // namespace

int runProgram(int argc, char** argv, ObservedSort sort) {
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        return writeOutput("-", madeOf(usageText()));
    }
    if (options.shapes) {
        return runMeasure(options, sort);
    }
    if (options.grade) {
        return runGrade(options);
    }
    if (options.audit) {
        return runAudit(options);
    }
    if (options.compare) {
        return runCompare(options);
    }
    return runTrace(options, sort);
}

}  // namespace trace
