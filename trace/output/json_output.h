#ifndef QUICKSORT_TRACE_JSON_OUTPUT_H
#define QUICKSORT_TRACE_JSON_OUTPUT_H

// A trace as one JSON document, whose schema quicksort-trace(1) describes.

#include "core/trace.h"
#include "output/sink.h"

#include <string>

namespace trace {

// The schema's version; it changes whenever a field is added or changes
// meaning. 2 added each call's frame, the summary's greatestStack, and the
// stop of j where i is that ends a scan.
constexpr int jsonVersion = 2;

// The name a step has in the JSON: "i-passes", "exchange", ...
const char* stepName(StepKind kind);

// The JSON of trace, written into sink as it is made.
void writeJson(const Trace& trace, const Sink& sink);

std::string jsonOf(const Trace& trace);

}  // namespace trace

#endif
