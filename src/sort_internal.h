#ifndef QUICKSORT_SORT_INTERNAL_H
#define QUICKSORT_SORT_INTERNAL_H

// quickSort's recursion, over an observer that sees every partition call.
// Not installed: quickSort in quicksort.h is the interface, and it observes
// nothing. quicksort-trace observes the very same calls.

namespace quicksort_internal {

// What quickSort reports: nothing. Its empty members inline away, so the
// untraced sort is the plain recursion.
struct NoObserver {
    void beforePartition(const int* /*array*/, int /*low*/, int /*high*/, int /*depth*/,
                         int /*frame*/) {}
    void afterPartition(const int* /*array*/, int /*low*/, int /*high*/, int /*p*/) {}
};

// Sorts array[low..high] as quickSort does, by Partition (partition itself,
// or the path of it that quickSort chose), telling observer about each
// partition call before and after it. depth is the range's level in the
// tree of partitions: the whole range is at depth, its two parts one deeper.
// frame is this call's level on the call stack, which only the recursion
// deepens: the loop over the larger part stays in the same frame.
template <int (*Partition)(int* array, int low, int high), typename Observer>
void quickSortWith(int* array, int low, int high, Observer& observer, int depth = 0,
                   int frame = 0) {
    while (low < high) {
        observer.beforePartition(array, low, high, depth, frame);
        const int p = Partition(array, low, high);
        observer.afterPartition(array, low, high, p);
        ++depth;
        // Recurse into the smaller part and loop over the larger, so each
        // nested call gets at most half the range and the depth of the call
        // stack stays logarithmic even on sorted or all-equal input.
        if (p - low < high - p) {
            quickSortWith<Partition>(array, low, p - 1, observer, depth, frame + 1);
            low = p + 1;  // p < high here, so this cannot overflow
        } else {
            // The right part is the smaller one here, and empty when the
            // pivot lands on high: then p + 1 could be one past INT_MAX.
            if (p < high) {
                quickSortWith<Partition>(array, p + 1, high, observer, depth, frame + 1);
            }
            high = p - 1;
        }
    }
}

}  // namespace quicksort_internal

#endif
