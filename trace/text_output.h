#ifndef QUICKSORT_TRACE_TEXT_OUTPUT_H
#define QUICKSORT_TRACE_TEXT_OUTPUT_H

// A trace as text for a reader: each call's steps as a table, or one line per
// call, then a summary.

#include "trace.h"

#include <string>

namespace trace {

// Inputs of up to this many values are summed up with all their values.
constexpr std::size_t listedValues = 64;

// The trace as text; colour marks the pivot, i and j with terminal escapes.
std::string textOf(const Trace& trace, bool colour);

}  // namespace trace

#endif
