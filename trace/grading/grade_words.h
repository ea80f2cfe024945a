#ifndef QUICKSORT_TRACE_GRADE_WORDS_H
#define QUICKSORT_TRACE_GRADE_WORDS_H

// The words of the grader's lines and problems: lists joined, numbers as
// text, indices in brackets, counts summed. Not for other parts.

#include <numeric>
#include <string>
#include <vector>

namespace trace {

// The parts one after another, separator between each two. (Appended,
// since g++ 12 warns wrongly of a short literal added to a string here.)
inline std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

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
