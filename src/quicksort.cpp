#include "quicksort.h"

#include "partition_internal.h"

void qs(int* array, int low, int high) { quickSort(array, low, high); }

void quickSort(int* array, int low, int high) {
    while (low < high) {
        const int p = partition(array, low, high);
        // Recurse into the smaller part and loop over the larger, so each
        // nested call gets at most half the range and the depth stays
        // logarithmic even on sorted or all-equal input.
        if (p - low < high - p) {
            quickSort(array, low, p - 1);
            low = p + 1;  // p < high here, so this cannot overflow
        } else {
            // The right part is the smaller one here, and empty when the
            // pivot lands on high: then p + 1 could be one past INT_MAX.
            if (p < high) {
                quickSort(array, p + 1, high);
            }
            high = p - 1;
        }
    }
}

int partition(int* array, int low, int high) {
    using namespace quicksort_internal;
    return partitionWith<blockLength, scanThreshold>(array, low, high);
}
