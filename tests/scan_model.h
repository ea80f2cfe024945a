#ifndef QUICKSORT_TESTS_SCAN_MODEL_H
#define QUICKSORT_TESTS_SCAN_MODEL_H

#include <utility>

// Needs low < high. The two-index partition as the algorithm is worded, with
// index loops and both bound checks: the oracle whose arrangement and index
// partition must reproduce exactly. Used by the tests and the fuzzer only.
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

#endif
