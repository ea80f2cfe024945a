#ifndef QUICKSORT_TRACE_MEASURE_PLOT_H
#define QUICKSORT_TRACE_MEASURE_PLOT_H

// A measurement as an SVG plot: comparisons against n on log-log axes, a
// line for each shape and a dashed one for std::sort beside it, with the
// guide curves n(n - 1) / 2 and log2(n!).

#include "core/measure.h"

#include <string>

namespace trace {

std::string plotOf(const Measurement& measurement);

}  // namespace trace

#endif
