#ifndef QUICKSORT_TRACE_HTML_OUTPUT_H
#define QUICKSORT_TRACE_HTML_OUTPUT_H

// A trace as one self-contained page that plays it: the page's HTML, CSS and
// JavaScript (trace/page, built into the program) with the trace's JSON and,
// where the build has it, the library and the trace core as WebAssembly, so
// that the page traces typed values too.

#include "core/trace.h"

#include <string>

namespace trace {

std::string htmlOf(const Trace& trace);

}  // namespace trace

#endif
