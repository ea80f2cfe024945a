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

// The same for the page's Compare mode, as JSON: title, says (where they
// part), parted (the index of that event, or null), other (the other's
// events, each its sentence, its values after it, and its i and j, -1 at a
// call's start), counts (rows of name, the library's, the other's) and
// fault ("" where the other sorts).
std::string compareJson(const std::vector<int>& values, Misconception idea);

// The same as an SVG picture: the two runs' values where they part, one row
// of boxes above the other with i and j marked, each one's sentence there,
// the counts, and where the other goes wrong.
std::string compareSvg(const std::vector<int>& values, Misconception idea);

}  // namespace trace

#endif
