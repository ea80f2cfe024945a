#ifndef QUICKSORT_TRACE_GRADE_WORDS_H
#define QUICKSORT_TRACE_GRADE_WORDS_H

// The words of the grader's lines and problems: indices in brackets,
// counts summed. Not for other parts.

#include "core/text.h"

#include <numeric>
#include <string>
#include <vector>

namespace trace {

inline std::string indicesText(const std::vector<int>& indices) {
    std::string text = "[";
    text += joined(numbers(indices), ", ");
    return text + "]";
}

inline int sum(const std::vector<int>& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0);
}

}  // namespace trace

#endif
