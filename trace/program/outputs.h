#ifndef QUICKSORT_TRACE_OUTPUTS_H
#define QUICKSORT_TRACE_OUTPUTS_H

// The program's outputs as rows of one table: each output's option, what it
// takes, what it goes with, and how it is made of a trace or a measurement.
// The options, their conflicts, --help and the run are read from it, so a
// new output is a producer and one row.

#include "core/measure.h"
#include "core/trace.h"
#include "grading/exercise.h"
#include "output/scorm_package.h"
#include "output/sink.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trace {

// What an output of a trace is made of: the trace, the exercise the page
// holds where --exercise gives one, and --scorm-version where it is given.
struct Traced {
    const Trace& trace;
    const std::optional<Exercise>& exercise;
    std::optional<ScormVersion> scormVersion;
};

struct Output {
    std::string_view flag;   // its option; "" for text on standard output
    bool takesPath;          // the option's value is the file to write, "-" standard output
    bool holdsExercise;      // --exercise fixes the exercise it holds
    bool needsExercise;      // it is made of an exercise, which --exercise must give
    std::size_t mostValues;  // the most values it shows
    std::string_view help;   // its lines in --help
    // Its producer of a trace; it may refuse the run before anything is
    // written.
    Producer (*ofTrace)(const Traced& traced);
    // Its producer of --measure's rows, or null where it does not go with
    // --measure.
    Producer (*ofMeasure)(const Measurement& measurement);
};

// The outputs that options name, in --help's order.
std::span<const Output> outputs();

// The output flag names, or null where it names none.
const Output* outputNamed(std::string_view flag);

// Text on standard output, the output where no option names one.
const Output& textOutput();

// Writes what produce makes to path by the file rules of file_output.h
// ("-" is standard output); on a refusal exits with status 2, on a failed
// write says why and returns 1, else returns 0.
int writeOutput(const std::string& path, const Producer& produce);

}  // namespace trace

#endif
