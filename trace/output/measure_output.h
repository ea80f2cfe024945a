#ifndef QUICKSORT_TRACE_MEASURE_OUTPUT_H
#define QUICKSORT_TRACE_MEASURE_OUTPUT_H

// A measurement as text for a reader and as JSON, whose schema
// quicksort-trace(1) describes.

#include "core/measure.h"

#include <string>

namespace trace {

// The measurement JSON's version; it changes whenever a field is added or
// changes meaning.
constexpr int measureJsonVersion = 2;

// One line per row, in columns, then what the columns mean.
std::string measureText(const Measurement& measurement);

// The whole measurement as one JSON document.
std::string measureJson(const Measurement& measurement);

// One row as a JSON object, as measureJson lists them.
std::string rowJson(const Row& row);

// "3.98": a ratio as both outputs show it.
std::string ratioText(double ratio);

// log2 n to one decimal, the depth of a balanced tree of n values.
std::string log2Text(int n);

}  // namespace trace

#endif
