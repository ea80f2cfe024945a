// The trace core as a WebAssembly module for the page: JavaScript writes the
// typed text into the input buffer, runs the trace, and reads back the JSON
// (or the message that says what was wrong). No I/O and no exceptions.

#include "core/exercise_link.h"
#include "core/input.h"
#include "core/learner.h"
#include "core/measure.h"
#include "core/statuses.h"
#include "core/text.h"
#include "core/trace.h"
#include "grading/diagnosis.h"
#include "grading/result.h"
#include "output/compare_output.h"
#include "output/json_output.h"
#include "output/measure_output.h"
#include "output/measure_plot.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the exports return: the program's exit statuses.
using trace::badInput;
using trace::internalError;
using trace::succeeded;

std::string input;
std::string output;

}  // namespace

// Room for size bytes of text; the pointer holds until the next call.
extern "C" __attribute__((export_name("trace_input_buffer"))) char* traceInputBuffer(
    std::size_t size) {
    input.assign(size, '\0');
    return input.data();
}

// Traces the values of the input buffer, read as the program reads its
// standard input, step by step, taking at most valueLimit values. The output is the
// trace's JSON, or for bad input the message that says why.
extern "C" __attribute__((export_name("trace_run"))) int traceRun(std::size_t valueLimit) {
    const trace::Values read = trace::parseValues(input, valueLimit);
    if (read.error != trace::InputError::none) {
        output = trace::describe(read.error, read.token, valueLimit);
        if (read.error == trace::InputError::tooMany) {
            output += ": the page traces that many at most; try fewer";
        }
        return badInput;
    }
    const trace::Trace result = trace::traceSort(read.values, trace::Detail::steps);
    if (result.status == trace::Status::tooManySteps) {
        output = trace::describeStepBudget(read.values.size()) + "; try fewer values";
        return badInput;
    }
    if (result.status == trace::Status::mismatch) {
        output = trace::describeMismatch(result);
        return internalError;
    }
    output = trace::jsonOf(result);
    return succeeded;
}

// Reads the input buffer as an option's name, nameLength bytes, then the
// number it is given, which must lie from lowest to highest (whole numbers,
// as doubles hold them exactly). The output is empty for a good number,
// else the message the program gives for such an option.
extern "C" __attribute__((export_name("trace_read_number"))) int traceReadNumber(
    std::size_t nameLength, double lowest, double highest) {
    const std::string_view text = input;
    long long number = 0;
    output = trace::readOptionNumber(text.substr(0, nameLength), text.substr(nameLength),
                                     static_cast<long long>(lowest),
                                     static_cast<long long>(highest), number);
    return output.empty() ? succeeded : badInput;
}

// The seed a learner's values are drawn after, from the exercise's seed and
// the learner's name in the input buffer; the output is the name normalised.
extern "C" __attribute__((export_name("learner_seed"))) std::uint32_t learnerSeed(
    std::uint32_t seed) {
    output = trace::normalisedName(input);
    return trace::learnerSeed(seed, input);
}

// Reads the input buffer as what follows an address's #, by the program's
// grammar of exercise links. The output is the exercise's JSON, "null"
// where the address sets none, or the sentence that says why the link
// cannot be followed.
extern "C" __attribute__((export_name("exercise_link"))) int exerciseLink() {
    std::string error;
    const std::optional<trace::ExerciseLink> exercise = trace::exerciseLinkOf(input, error);
    output = exercise ? trace::exerciseJson(*exercise) : error.empty() ? "null" : error;
    return exercise || error.empty() ? succeeded : badInput;
}

// Reads the input buffer as a learner's result, as --grade reads a file,
// and says what its answers show of each misconception. The output is JSON:
// "ideas", each with its id, idea, rule, verdict, places, supports and
// contradictions; "last", the ids of those whose answer the last record's
// answer or move is; and "problem", what --grade would say of the file, ""
// where nothing.
extern "C" __attribute__((export_name("result_diagnosis"))) int resultDiagnosis() {
    const trace::Grade grade = trace::gradeResult(input);
    output = "{\"ideas\":[";
    for (std::size_t k = 0; k < trace::misconceptionCount; ++k) {
        const trace::MisconceptionWords& words = trace::misconceptionWords[k];
        const trace::Evidence& evidence = grade.diagnosis[k];
        output += (k == 0 ? "{\"id\":" : ",{\"id\":") + trace::jsonString(words.id) +
                  ",\"idea\":" + trace::jsonString(words.idea) +
                  ",\"rule\":" + trace::jsonString(words.rule) + ",\"verdict\":" +
                  trace::jsonString(trace::verdictName(trace::verdictOf(evidence))) +
                  ",\"places\":" + std::to_string(evidence.places) +
                  ",\"supports\":" + std::to_string(evidence.supports) +
                  ",\"contradictions\":" + std::to_string(evidence.contradictions) + "}";
    }
    output += "],\"last\":[";
    for (std::size_t k = 0; k < grade.lastIdeas.size(); ++k) {
        output += (k == 0 ? "" : ",") + trace::jsonString(trace::wordsOf(grade.lastIdeas[k]).id);
    }
    output += "],\"problem\":" + trace::jsonString(grade.problem) + "}";
    return succeeded;
}

// The values an exercise whose reveal= names the misconceptions of the
// input buffer (ids, comma-separated) draws: count of them after seed, for
// partition it yourself where partition is nonzero, else predict at ask. The
// output is the values with commas between, or the sentence that says none
// was found, or that an id names none.
extern "C" __attribute__((export_name("reveal_values"))) int revealValues(int count,
                                                                          std::uint32_t seed,
                                                                          int partition, int ask) {
    std::string_view unknown;
    const std::optional<std::vector<trace::Misconception>> ideas =
        trace::misconceptionsNamed(input, unknown);
    if (!ideas) {
        output = "no such misconception";
        return badInput;
    }
    const std::optional<std::vector<int>> values = trace::revealingValues(
        count, seed, partition != 0 ? trace::Mode::partition : trace::Mode::predict, ask, *ideas);
    if (!values) {
        output = "This exercise link cannot be followed: " + trace::revealFailure(count) + ".";
        return badInput;
    }
    output.clear();
    for (std::size_t k = 0; k < values->size(); ++k) {
        output.append(k == 0 ? "" : ",").append(std::to_string((*values)[k]));
    }
    return succeeded;
}

// The misconceptions, as JSON: a list, each with its id, idea and rule.
extern "C" __attribute__((export_name("misconception_words"))) void misconceptionWords() {
    output = "[";
    for (const trace::MisconceptionWords& words : trace::misconceptionWords) {
        output.append(output.size() == 1 ? "{\"id\":" : ",{\"id\":")
            .append(trace::jsonString(words.id))
            .append(",\"idea\":")
            .append(trace::jsonString(words.idea))
            .append(",\"rule\":")
            .append(trace::jsonString(words.rule))
            .append("}");
    }
    output += "]";
}

// Reads the input buffer as a misconception's id, a line break, then values
// as trace_run reads them, at most valueLimit; the output is --compare's
// comparison of the two sorts on them as JSON (see compareJson), or the
// message that says what was wrong.
extern "C" __attribute__((export_name("compare_run"))) int compareRun(std::size_t valueLimit) {
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::optional<trace::Misconception> idea =
        trace::misconceptionNamed(std::string_view(input).substr(0, lineEnd));
    const trace::Values read = trace::parseValues(
        std::string_view(input).substr(std::min(lineEnd + 1, input.size())), valueLimit);
    if (!idea || read.error != trace::InputError::none) {
        output =
            idea ? trace::describe(read.error, read.token, valueLimit) : "no such misconception";
        return badInput;
    }
    output = trace::compareJson(read.values, *idea);
    return succeeded;
}

namespace {

// The rows the page has measured so far, which it plots.
trace::Measurement measured;

// Keeps a measurement's row and writes its JSON to the output, or its error.
int keepRow(const trace::Measurement& one) {
    if (!one.error.empty()) {
        output = one.error;
        return badInput;
    }
    measured.rows.push_back(one.rows.front());
    output = trace::rowJson(one.rows.front());
    return succeeded;
}

}  // namespace

// Starts a new measurement.
extern "C" __attribute__((export_name("measure_clear"))) void measureClear() { measured = {}; }

// Measures the shape the input buffer names, as --measure takes it, at n
// values, against budget; half is the comparisons of the row at n / 2 before
// it, or negative where there is none. The output is the row's JSON, kept for
// the plot, or the message that says the size is past the budget.
extern "C" __attribute__((export_name("measure_shape"))) int measureShape(int n, double half,
                                                                          double budget) {
    const std::optional<trace::Shape> shape = trace::shapeNamed(input);
    if (!shape || *shape == trace::Shape::values) {
        output = "no shape " + trace::quoted(input) + " to generate";
        return badInput;
    }
    const std::optional<long long> halfComparisons =
        half < 0 ? std::nullopt : std::optional<long long>(static_cast<long long>(half));
    return keepRow(trace::measureShape(*shape, n, halfComparisons, static_cast<long long>(budget)));
}

// Measures the values of the input buffer, read as trace_run reads them,
// in the place of any values measured before. The output is the row's
// JSON, kept for the plot, or what was wrong.
extern "C" __attribute__((export_name("measure_values"))) int measureValues(
    std::size_t valueLimit) {
    const trace::Values read = trace::parseValues(input, valueLimit);
    if (read.error != trace::InputError::none) {
        output = trace::describe(read.error, read.token, valueLimit);
        return badInput;
    }
    std::erase_if(measured.rows,
                  [](const trace::Row& row) { return row.shape == trace::Shape::values; });
    return keepRow({{trace::measureValues(read.values)}, ""});
}

// The output is the plot of the rows measured so far.
extern "C" __attribute__((export_name("measure_plot"))) void measurePlot() {
    output = trace::plotOf(measured);
}

// The most values the page traces, and measures of its own.
extern "C" __attribute__((export_name("trace_value_limit"))) std::size_t traceValueLimit() {
    return trace::pageValueLimit;
}

extern "C" __attribute__((export_name("trace_output"))) const char* traceOutput() {
    return output.data();
}

extern "C" __attribute__((export_name("trace_output_size"))) std::size_t traceOutputSize() {
    return output.size();
}
