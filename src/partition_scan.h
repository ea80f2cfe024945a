#ifndef QUICKSORT_PARTITION_SCAN_H
#define QUICKSORT_PARTITION_SCAN_H

// The two-index scan that defines partition's result. Not installed. The
// fast paths compute exactly what it leaves; the table of short ranges is
// computed from it at compile time. The scan is written twice more, each
// for its own reader: tests/support/scan_model.h, word for word as the algorithm is
// worded, is the oracle the tests hold every path to, so that a fault here
// cannot hide in both; scanSteps in trace/core/trace.cpp records each
// comparison and exchange for quicksort-trace, which this one must not pay
// for.

namespace quicksort_internal {

// Needs low < high. i rises past values less than the pivot array[high], j
// falls past values not less than it, and the two values they stop on are
// exchanged until they meet. Returns where they meet, which is where the
// pivot ends.
constexpr int scanPartition(int* array, int low, int high) {
    // No exchange below touches index high until the pivot moves at the end,
    // so every comparison is against this same value.
    const int pivot = array[high];
    int i = low;
    int j = high;
    // At the top of each pass, everything before i is less than the pivot and
    // everything from j on is not less than it.
    while (i < j) {
        // Stops on a value equal to the pivot, so equal values go right.
        // array[j] is not less than the pivot (it is the pivot, or what the
        // last exchange put there), so this scan stops by j without checking
        // i < j.
        while (array[i] < pivot) {
            ++i;
        }
        while (array[j] >= pivot && i < j) {
            --j;
        }
        if (i < j) {
            const int value = array[i];
            array[i] = array[j];
            array[j] = value;
        }
    }
    // i == j here: both move one step at a time, the left scan stops by j and
    // the right scan moves only while i < j. array[j] is not less than the
    // pivot, so it may take the pivot's place at high.
    array[high] = array[j];
    array[j] = pivot;
    return i;
}

}  // namespace quicksort_internal

#endif
