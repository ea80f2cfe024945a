#ifndef QUICKSORT_TRACE_GRADE_WORDS_H
#define QUICKSORT_TRACE_GRADE_WORDS_H

// The words of the grader's lines and problems: numbers as text, indices
// in brackets, counts summed. Not for other parts.

#include "core/text.h"

#include <numeric>
#include <string>
#include <vector>

namespace trace {

inline std::vector<std::string> numbers(const std::vector<int>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const int value : values) {
        texts.push_back(std::to_string(value));
    }
    return texts;
}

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
