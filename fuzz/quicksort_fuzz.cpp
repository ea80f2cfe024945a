// libFuzzer target for partition and qs, and for every path's and variant's.
// The first two bytes of an input give the number of guard elements before
// and after the range, the rest is read as the range's ints. The guards hold the extreme values,
// which a sort or partition that reached past the range would move.

#include "partition_paths.h"
#include "quicksort.h"
#include "scan_model.h"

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

// Checks that partition, and every path and variant of it that this
// processor runs, leave the range exactly as the two-index scan does and
// return the same index, and that the scan's result meets partition's
// postcondition; sorted holds the range's values in ascending order. Needs a
// range of at least two values.
void checkPartition(const Layout& layout, const std::vector<int>& sorted) {
    Layout expected = layout;
    const int p = scanModel(expected.array.data(), expected.low, expected.high);
    require(partition(Layout(layout).array.data(), layout.low, layout.high) == p,
            "partition returned another index than the scan");
    for (const auto& path : runnablePartitionPaths()) {
        for (const auto& variant : path.variants) {
            Layout actual = layout;
            require(variant.partition(actual.array.data(), actual.low, actual.high) == p,
                    "a partition path returned another index than the scan");
            require(actual.array == expected.array,
                    "a partition path left another arrangement than the scan");
        }
    }

    requireGuardsUntouched(expected);
    require(p >= expected.low && p <= expected.high,
            "partition returned an index outside the range");
    const int* array = expected.array.data();
    const int pivot = layout.array[layout.high];
    require(array[p] == pivot, "the pivot is not at the returned index");
    require(std::all_of(array + expected.low, array + p, [&](int v) { return v < pivot; }),
            "a value before the pivot is not less than it");
    require(
        std::all_of(array + p + 1, array + expected.high + 1, [&](int v) { return v >= pivot; }),
        "a value after the pivot is less than it");
    std::vector<int> range = rangeOf(expected);
    std::sort(range.begin(), range.end());
    require(range == sorted, "partition lost or invented values");
}

// Checks that qs, and the sort of every path (with short ranges in batches,
// as shipped) and variant (in the recursion's order), sort the range and
// nothing else. The variants' batched loops are left to the unit tests,
// which hold them to the scan model call by call: run here too, they
// doubled the fuzzer's time.
void checkSort(const Layout& layout, const std::vector<int>& sorted) {
    Layout shipped = layout;
    qs(shipped.array.data(), shipped.low, shipped.high);
    requireGuardsUntouched(shipped);
    require(rangeOf(shipped) == sorted, "qs did not sort the range");
    quicksort_internal::NoObserver nothing;
    quicksort_internal::SortObserver observer(nothing);
    for (const auto& path : runnablePartitionPaths()) {
        Layout actual = layout;
        path.sort(actual.array.data(), actual.low, actual.high);
        require(actual.array == shipped.array, "a path's quickSort sorted otherwise than qs");
        for (const auto& variant : path.variants) {
            actual = layout;
            variant.sort(actual.array.data(), actual.low, actual.high, observer);
            require(actual.array == shipped.array, "a variant's sort sorted otherwise than qs");
        }
    }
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
        checkPartition(layout, sorted);
    }
    checkSort(layout, sorted);
    return 0;
}
