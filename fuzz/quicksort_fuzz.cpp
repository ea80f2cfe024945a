// libFuzzer target for partition and qs. The first two bytes of an input give
// the number of guard elements before and after the range, the rest is read as
// the range's ints. The guards hold the extreme values, which a sort or
// partition that reached past the range would move.

#include "quicksort.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t maxGuards = 4;
constexpr int leftGuard = INT_MAX;
constexpr int rightGuard = INT_MIN;

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "quicksort-fuzz: %s\n", what);
        std::abort();
    }
}

// An array of guards, the range's values, then guards; low and high bound the
// range inclusively, so an empty range has high == low - 1.
struct Layout {
    std::vector<int> array;
    int low;
    int high;
};

Layout layOut(std::size_t leftGuards, const std::vector<int>& values, std::size_t rightGuards) {
    Layout layout{std::vector<int>(leftGuards, leftGuard), static_cast<int>(leftGuards),
                  static_cast<int>(leftGuards + values.size()) - 1};
    layout.array.insert(layout.array.end(), values.begin(), values.end());
    layout.array.insert(layout.array.end(), rightGuards, rightGuard);
    return layout;
}

void requireGuardsUntouched(const Layout& layout) {
    const auto first = layout.array.begin();
    require(std::all_of(first, first + layout.low, [](int v) { return v == leftGuard; }),
            "a guard before the range changed");
    require(std::all_of(first + (layout.high + 1), layout.array.end(),
                        [](int v) { return v == rightGuard; }),
            "a guard after the range changed");
}

std::vector<int> rangeOf(const Layout& layout) {
    return {layout.array.begin() + layout.low, layout.array.begin() + (layout.high + 1)};
}

// Checks partition's postcondition on a range of at least two values; sorted
// holds the same values in ascending order.
void checkPartition(Layout layout, int pivot, const std::vector<int>& sorted) {
    const int p = partition(layout.array.data(), layout.low, layout.high);
    requireGuardsUntouched(layout);
    require(p >= layout.low && p <= layout.high, "partition returned an index outside the range");
    const int* array = layout.array.data();
    require(array[p] == pivot, "the pivot is not at the returned index");
    require(std::all_of(array + layout.low, array + p, [&](int v) { return v < pivot; }),
            "a value before the pivot is not less than it");
    require(std::all_of(array + p + 1, array + layout.high + 1, [&](int v) { return v >= pivot; }),
            "a value after the pivot is less than it");
    std::vector<int> range = rangeOf(layout);
    std::sort(range.begin(), range.end());
    require(range == sorted, "partition lost or invented values");
}

void checkSort(Layout layout, const std::vector<int>& sorted) {
    qs(layout.array.data(), layout.low, layout.high);
    requireGuardsUntouched(layout);
    require(rangeOf(layout) == sorted, "qs did not sort the range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t leftGuards = data[0] % (maxGuards + 1);
    const std::size_t rightGuards = data[1] % (maxGuards + 1);
    std::vector<int> values((size - 2) / sizeof(int));
    if (!values.empty()) {
        std::memcpy(values.data(), data + 2, values.size() * sizeof(int));
    }

    const Layout layout = layOut(leftGuards, values, rightGuards);
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    if (values.size() >= 2) {
        checkPartition(layout, values.back(), sorted);
    }
    checkSort(layout, sorted);
    return 0;
}
