#ifndef QUICKSORT_TRACE_JSON_OUTPUT_H
#define QUICKSORT_TRACE_JSON_OUTPUT_H

// A trace as one JSON document, whose schema quicksort-trace(1) describes.

#include "trace.h"

#include <string>

namespace trace {

// The schema's version; it changes whenever a field changes meaning.
constexpr int jsonVersion = 1;

// The name a step has in the JSON: "i-passes", "exchange", ...
const char* stepName(StepKind kind);

std::string jsonOf(const Trace& trace);

}  // namespace trace

#endif
