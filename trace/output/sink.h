#ifndef QUICKSORT_TRACE_SINK_H
#define QUICKSORT_TRACE_SINK_H

// Where an output goes as it is made, piece by piece, so that an output far
// larger than the trace it shows is never held whole. No I/O.

#include <functional>
#include <string>
#include <string_view>

namespace trace {

// Takes each piece of an output in turn.
using Sink = std::function<void(std::string_view piece)>;

// Makes an output into a sink. It may be run more than once (to measure the
// output before writing it) and makes the same pieces each time.
using Producer = std::function<void(const Sink&)>;

// What produce makes, as one string.
std::string madeWhole(const Producer& produce);

// A producer of text already made.
Producer madeOf(std::string text);

}  // namespace trace

#endif
