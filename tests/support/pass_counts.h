#ifndef QUICKSORT_TESTS_PASS_COUNTS_H
#define QUICKSORT_TESTS_PASS_COUNTS_H

// The passes partition runs, counted: each path's tests build it once more
// with a tag of their own that counts (see partition_variants.h), so that a
// test can tell which pass took a range, not only that the result is right.

#include "pass_count.h"

#include <array>

namespace quicksort_internal {

// How many times each pass ran.
struct PassCounts {
    std::array<long long, passKinds> runs{};

    long long operator[](Pass pass) const { return runs[static_cast<int>(pass)]; }
};

// The counts on this thread so far: a test takes them before and after a
// call.
PassCounts passCountsSoFar();

// A tag that counts the passes it hears of. Each path's file derives its own
// from it, which keeps that path's instantiations apart from the others'.
struct CountsPasses {
    static void count(Pass pass);
};

}  // namespace quicksort_internal

#endif
