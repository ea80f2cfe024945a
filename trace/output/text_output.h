#ifndef QUICKSORT_TRACE_TEXT_OUTPUT_H
#define QUICKSORT_TRACE_TEXT_OUTPUT_H

// A trace as text for a reader: each call's steps as a table, or one line per
// call, then a summary.

#include "core/trace.h"

#include <cstddef>
#include <string>
#include <vector>

namespace trace {

// Inputs of up to this many values are summed up with all their values.
constexpr std::size_t listedValues = 64;

// The trace as text; colour marks the pivot, i and j with terminal escapes.
std::string textOf(const Trace& trace, bool colour);

// Lines of cells in columns two spaces apart, each as wide as its widest
// cell or heading: the first leftAligned columns to the left, the others to
// the right.
std::string columnsText(const std::vector<std::string>& headings,
                        const std::vector<std::vector<std::string>>& lines,
                        std::size_t leftAligned = 0);

}  // namespace trace

#endif
