// The trace core as a WebAssembly module for the page: JavaScript writes the
// typed text into the input buffer, runs the trace, and reads back the JSON
// (or the message that says what was wrong). No I/O and no exceptions.

#include "input.h"
#include "json_output.h"
#include "trace.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace {

std::string input;
std::string output;

// What the exports return: as the program's exit statuses.
constexpr int succeeded = 0;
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

extern "C" __attribute__((export_name("trace_output"))) const char* traceOutput() {
    return output.data();
}

extern "C" __attribute__((export_name("trace_output_size"))) std::size_t traceOutputSize() {
    return output.size();
}
