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
    // i and j point into the range rather than index it, which spares the
    // scans an index-to-address conversion on every step.
    int* i = array + low;
    int* j = array + high;
    // At the top of each pass, everything before i is less than the pivot and
    // everything from j on is not less than it.
    while (i < j) {
        // Stops on a value equal to the pivot, so equal values go right. *j is
        // not less than the pivot (it is the pivot, or what the last exchange
        // put there), so this scan stops by j without checking i < j.
        while (*i < pivot) {
            ++i;
        }
        while (*j >= pivot && i < j) {
            --j;
        }
        if (i < j) {
            std::swap(*i, *j);
        }
    }
    // i == j here: both move one step at a time, the left scan stops by j and
    // the right scan moves only while i < j. *j is not less than the pivot, so
    // it may take the pivot's place at high.
    std::swap(array[high], *j);
    return static_cast<int>(i - array);
}
