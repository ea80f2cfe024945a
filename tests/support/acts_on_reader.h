#ifndef QUICKSORT_TESTS_ACTS_ON_READER_H
#define QUICKSORT_TESTS_ACTS_ON_READER_H

// What the grades' tests and the grader's fuzzer look for in what the
// program writes of a learner's file.

#include <cstddef>
#include <string>

namespace quicksort_tests {

// Whether text holds a byte a terminal or a sheet would act on: a control
// other than the line breaks that end rows, a C1 control, or a mark that
// reorders text (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
inline bool actsOnTheReader(const std::string& text) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        const auto next = k + 1 < text.size() ? static_cast<unsigned char>(text[k + 1]) : 0U;
        const auto third = k + 2 < text.size() ? static_cast<unsigned char>(text[k + 2]) : 0U;
        const bool control = (byte < 0x20 && byte != '\n' && byte != '\r') || byte == 0x7f;
        const bool c1 = byte == 0xc2 && next >= 0x80 && next < 0xa0;
        const bool reorders =
            (byte == 0xd8 && next == 0x9c) ||
            (byte == 0xe2 && next == 0x80 &&
             (third == 0x8e || third == 0x8f || (third >= 0xaa && third <= 0xae))) ||
            (byte == 0xe2 && next == 0x81 && third >= 0xa6 && third <= 0xa9);
        if (control || c1 || reorders) {
            return true;
        }
    }
    return false;
}

}  // namespace quicksort_tests

#endif
