#ifndef QUICKSORT_TRACE_COMPARE_OUTPUT_H
#define QUICKSORT_TRACE_COMPARE_OUTPUT_H

// quicksort-trace --compare: the library's sort and a quicksort holding a
// misconception, on the same values, step by step side by side: the first
// step where they part, said in a sentence, the arrays then, each one's
// counts, and where the wrong one goes wrong.

#include "core/misconceptions.h"

#include <string>
#include <vector>

namespace trace {

std::string compareText(const std::vector<int>& values, Misconception idea);

}  // namespace trace

#endif
