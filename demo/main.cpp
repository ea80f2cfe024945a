// Fills an array with pseudo-random values, sorts it with the quicksort and
// prints the sorted values to standard output.

#include "drawn_values.h"
#include "quicksort.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using quicksort_demo::elementCount;

constexpr int lineBreakThreshold = 10;

int printCounter = 0;

// Prints values[0..elementCount) as "%d " each, then a closing line break.
// printCounter is checked before it is bumped, so the first line holds one
// value more than lineBreakThreshold and the last line one value fewer.
void printValues(const int* values) {
    for (int i = 0; i < elementCount; ++i) {
        std::printf("%d ", values[i]);
        if (printCounter == lineBreakThreshold) {
            std::printf("\n");
            printCounter = 0;
        }
        ++printCounter;
    }
    std::printf("\n");
}

// Flushes standard output and reports whether everything printed reached it;
// if not, says why on standard error.
bool flushOutput() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    std::fprintf(stderr, "quicksort-demo: write error: %s\n", std::strerror(errno));
    return false;
}

}  // namespace

int main() {
    quicksort_demo::seedGenerator();
    int sortData[elementCount];
    quicksort_demo::fillRandom(sortData, elementCount);
    qs(sortData, 0, elementCount - 1);
    printValues(sortData);
    return flushOutput() ? EXIT_SUCCESS : EXIT_FAILURE;
}
