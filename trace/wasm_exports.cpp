// The trace core as a WebAssembly module for the page: JavaScript writes the
// typed text into the input buffer, runs the trace, and reads back the JSON
// (or the message that says what was wrong). No I/O and no exceptions.

#include "input.h"
#include "json_output.h"
#include "trace.h"

#include <cstddef>
#include <string>

namespace {

std::string input;
std::string output;

// What trace_run returns: as the program's exit statuses.
constexpr int traced = 0;
constexpr int badInput = 2;
constexpr int internalError = 3;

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
        output = "internal error: partition differs from the two-index scan";
        return internalError;
    }
    output = trace::jsonOf(result);
    return traced;
}

extern "C" __attribute__((export_name("trace_output"))) const char* traceOutput() {
    return output.data();
}

extern "C" __attribute__((export_name("trace_output_size"))) std::size_t traceOutputSize() {
    return output.size();
}
