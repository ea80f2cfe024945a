#ifndef QUICKSORT_TRACE_HTML_OUTPUT_H
#define QUICKSORT_TRACE_HTML_OUTPUT_H

// A trace as one self-contained page that plays it: the page's HTML, CSS and
// JavaScript (trace/page, built into the program) with the trace's JSON and,
// where the build has it, the library and the trace core as WebAssembly, so
// that the page traces typed values too.

#include "core/trace.h"
#include "output/sink.h"

#include <string_view>

namespace trace {

// The page of trace, written into sink as it is made. exercise, where not
// empty, is an exercise link's part after # that the page then holds
// whatever its address says, as a page for a course system: one that finds
// a SCORM runtime reports its learner's result to it.
void writeHtml(const Trace& trace, std::string_view exercise, const Sink& sink);

}  // namespace trace

#endif
