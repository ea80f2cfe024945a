#ifndef QUICKSORT_TESTS_SCAN_MODEL_H
#define QUICKSORT_TESTS_SCAN_MODEL_H

#include <utility>

// Needs low < high. The two-index partition as the algorithm is worded, with
// index loops and both bound checks: the oracle whose arrangement and index
// partition must reproduce exactly. Used by the tests and the fuzzer only.
// The library's own scan is src/partition_scan.h, and quicksort-trace's,
// which records each step, scanSteps in trace/core/trace.cpp; this one is
// kept apart from both so that a fault in either cannot pass as right.
inline int scanModel(int* array, int low, int high) {
    const int pivot = array[high];
    int i = low;
    int j = high;
    while (i < j) {
        while (array[i] < pivot && i < j) {
            ++i;
        }
        while (array[j] >= pivot && i < j) {
            --j;
        }
        if (i < j) {
            std::swap(array[i], array[j]);
        }
    }
    std::swap(array[high], array[j]);
    return i;
}

// The plain quicksort over the model, whose partition calls quickSort must
// make in the same order: partition, then sort the smaller part by
// recursion (the right one when the two are equally long) and the larger by
// the loop. Calls visit(low, high, p, depth, frame) after each partition,
// with the range's level in the tree of partitions and on the call stack.
template <typename Visit>
void scanModelSort(int* array, int low, int high, Visit& visit, int depth = 0, int frame = 0) {
    while (low < high) {
        const int p = scanModel(array, low, high);
        visit(low, high, p, depth, frame);
        ++depth;
        if (p - low < high - p) {
            scanModelSort(array, low, p - 1, visit, depth, frame + 1);
            low = p + 1;
        } else {
            scanModelSort(array, p + 1, high, visit, depth, frame + 1);
            high = p - 1;
        }
    }
}

#endif
