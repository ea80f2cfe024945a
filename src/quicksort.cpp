#include "quicksort.h"

#include <utility>

void qs(int* array, int low, int high) { quickSort(array, low, high); }

void quickSort(int* array, int low, int high) {
    while (low < high) {
        const int p = partition(array, low, high);
        // Recurse into the smaller part and loop over the larger, so each
        // nested call gets at most half the range and the depth stays
        // logarithmic even on sorted or all-equal input.
        if (p - low < high - p) {
            quickSort(array, low, p - 1);
            low = p + 1;
        } else {
            quickSort(array, p + 1, high);
            high = p - 1;
        }
    }
}

int partition(int* array, int low, int high) {
    // No exchange below touches index high until the pivot moves at the end,
    // so every comparison is against this same value.
    const int pivot = array[high];
    int i = low;
    int j = high;
    // At the top of each pass, everything before i is less than the pivot and
    // everything from j on is not less than it.
    while (i < j) {
        // Stops on a value equal to the pivot, so equal values go right.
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
    // i == j here, as both indices move one step at a time and only while
    // i < j; the element at j is not less than the pivot, so it may take the
    // pivot's place at high.
    std::swap(array[high], array[j]);
    return i;
}
