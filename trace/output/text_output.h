#ifndef QUICKSORT_TRACE_TEXT_OUTPUT_H
#define QUICKSORT_TRACE_TEXT_OUTPUT_H

// A trace as text for a reader: each call's steps as a table, or one line per
// call, then a summary.

#include "core/trace.h"
#include "output/sink.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace trace {

// Inputs of up to this many values are summed up with all their values.
constexpr std::size_t listedValues = 64;

// The trace as text, written into sink as it is made; colour marks the
// pivot, i and j with terminal escapes.
void writeText(const Trace& trace, bool colour, const Sink& sink);

// The cells of line k of a table.
using CellsOf = std::function<std::vector<std::string>(std::size_t k)>;

// Lines of cells in columns, as columnsText of core/text.h lays them out,
// written to sink. Each line's cells are asked for twice, for the widths
// and to write them, so that no line is kept.
void writeColumns(const std::vector<std::string>& headings, std::size_t lineCount,
                  const CellsOf& cellsOf, std::size_t leftAligned, const Sink& sink);

}  // namespace trace

#endif
