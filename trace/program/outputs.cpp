/*
 * Holds the table that ties each output option to the functions making its content, and writes
 * that content out. A producer function returns a Producer, which writeOutput hands to the file
 * writer; some do their work inside that Producer while writing, others build the whole result
 * first. The streaming ones keep a reference to the trace, so the trace must live until writing is
 * done. Plain text has a row of its own outside the table, so searches by flag and the --help list
 * do not meet it.
 */
#include "program/outputs.h"

#include "output/file_output.h"
#include "output/html_output.h"
#include "output/json_output.h"
#include "output/measure_output.h"
#include "output/measure_plot.h"
#include "output/svg_output.h"
#include "output/text_output.h"
#include "program/options.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace trace {

namespace {

// No count of values can exceed this, so runTrace's limit check does not refuse rows that carry
// it.
constexpr std::size_t anyCount = std::numeric_limits<std::size_t>::max();

// Colour needs a terminal on standard output and NO_COLOR either unset or empty.
bool wantsColour() {
    const char* const noColour = std::getenv("NO_COLOR");
    return isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || noColour[0] == '\0');
}

// The exercise fragment the page holds, "" where it holds none.
std::string heldFragment(const Traced& traced) {
    return traced.exercise ? traced.exercise->fragment : "";
}

Producer textOfTrace(const Traced& traced) {
    // The reference binds to the Trace itself, not to the Traced around it, which may be a
    // temporary. Colour is decided now, not when writing starts.
    return [&trace = traced.trace, colour = wantsColour()](const Sink& sink) {
        writeText(trace, colour, sink);
    };
}

Producer jsonOfTrace(const Traced& traced) {
    return [&trace = traced.trace](const Sink& sink) { writeJson(trace, sink); };
}

Producer pageOfTrace(const Traced& traced) {
    // The fragment is captured as a string of its own, so only the trace has to outlive the
    // Producer.
    return [&trace = traced.trace, held = heldFragment(traced)](const Sink& sink) {
        writeHtml(trace, held, sink);
    };
}

Producer pictureOfTrace(const Traced& traced) { return madeOf(svgOf(traced.trace)); }

// The SCORM package of the exercise, whose page plays the trace; made
// whole before anything is written, as a zip is.
Producer packageOfTrace(const Traced& traced) {
    // Dereferenced without a test: needsExercise in this output's row makes parseOptions refuse
    // --scorm without --exercise.
    const Exercise& exercise = *traced.exercise;
    std::string error;
    std::optional<std::string> package =
        scormPackageOf({traced.scormVersion.value_or(ScormVersion::scorm12), exercise.fragment,
                        exercise.title, exercise.mastery},
                       madeWhole(pageOfTrace(traced)), error);
    if (!package) {
        // Packaging fails here, before writeOutput is called, so the output file has not been
        // touched.
        refuse("--scorm: " + error);
    }
    return madeOf(std::move(*package));
}

Producer textOfMeasure(const Measurement& measurement) { return madeOf(measureText(measurement)); }

Producer jsonOfMeasure(const Measurement& measurement) { return madeOf(measureJson(measurement)); }

Producer plotOfMeasure(const Measurement& measurement) { return madeOf(plotOf(measurement)); }

constexpr Output text = {"", false, false, false, anyCount, "", textOfTrace, textOfMeasure};

// --svg's lines of --help name its most values.
static_assert(svgValueLimit == 64, "--svg's help says up to 64 values");

// Rows follow the field order of Output, and their order is that of --help and of the flags listed
// in messages. A null last field marks an output that --measure cannot use. The array's size must
// grow with a new row.
constexpr std::array<Output, 4> table = {{
    {"--json", false, false, false, anyCount,
     "  --json        the whole trace as one JSON document (with --measure, the\n"
     "                rows)\n",
     jsonOfTrace, jsonOfMeasure},
    {"--html", true, true, false, anyCount,
     "  --html FILE   a self-contained page that plays the trace, written to FILE\n"
     "                (- for standard output)\n",
     pageOfTrace, nullptr},
    {"--svg", true, false, false, svgValueLimit,
     "  --svg FILE    an animated SVG picture of the trace that plays by itself, for\n"
     "                up to 64 values, written to FILE (- for standard output); with\n"
     "                --measure, the plot of comparisons against n\n",
     pictureOfTrace, plotOfMeasure},
    {"--scorm", true, true, true, anyCount,
     "  --scorm FILE  with --exercise, the exercise as a SCORM package (a zip) for a\n"
     "                course system, whose page reports each learner's score\n",
     packageOfTrace, nullptr},
}};

}  // namespace

// The table lives as long as the program, so the span and the pointers from outputNamed stay
// valid.
std::span<const Output> outputs() { return table; }

const Output* outputNamed(std::string_view flag) {
    const auto* output = std::find_if(table.begin(), table.end(),
                                      [flag](const Output& row) { return row.flag == flag; });
    return output == table.end() ? nullptr : output;
}

const Output& textOutput() { return text; }

int writeOutput(const std::string& path, const Producer& produce) {
    const FileResult written = writeOutputFile(path, produce);
    // A refusal exits with the status for bad input, while a failed write returns to the caller
    // with EXIT_FAILURE, so scripts can tell the two apart.
    if (written.outcome == FileOutcome::refused) {
        refuse(written.message);
    }
    if (written.outcome == FileOutcome::writeError) {
        std::fprintf(stderr, "quicksort-trace: %s\n", written.message.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace trace
