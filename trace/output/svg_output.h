#ifndef QUICKSORT_TRACE_SVG_OUTPUT_H
#define QUICKSORT_TRACE_SVG_OUTPUT_H

// A trace as one animated SVG picture that plays by itself, with no script
// and nothing outside it: each frame of the trace (each step, or each call
// where the trace has no steps) in turn, then the sorted values, over and
// over. A browser plays it as a page or as an image.

#include "core/trace.h"

#include <cstddef>
#include <string>

namespace trace {

// The most values a picture draws; each is a box of its own, in as few
// rows as keep the picture about a README's width (900 pixels).
constexpr std::size_t svgValueLimit = 64;

// The picture of trace, whose input holds at most svgValueLimit values.
std::string svgOf(const Trace& trace);

}  // namespace trace

#endif
