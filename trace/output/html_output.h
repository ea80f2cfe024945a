#ifndef QUICKSORT_TRACE_HTML_OUTPUT_H
#define QUICKSORT_TRACE_HTML_OUTPUT_H

// A trace as one self-contained page that plays it: the page's HTML, CSS and
// JavaScript (trace/page, built into the program) with the trace's JSON and,
// where the build has it, the library and the trace core as WebAssembly, so
// that the page traces typed values too.

#include "core/trace.h"
#include "output/sink.h"

namespace trace {

// The page of trace, written into sink as it is made.
void writeHtml(const Trace& trace, Sink& sink);

}  // namespace trace

#endif
