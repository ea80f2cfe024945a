#ifndef QUICKSORT_SORT_INTERNAL_H
#define QUICKSORT_SORT_INTERNAL_H

// quickSort's loop, over an observer that sees every partition call. Not
// installed: quickSort in quicksort.h is the interface, and it observes
// nothing. quicksort-trace observes the very same loop and partitions,
// through SortObserver (observed/observed_sort.h).

#include "observed/observed_sort.h"

namespace quicksort_internal {

// What quickSort reports: nothing. Its empty members inline away, so the
// untraced sort is the plain loop.
struct NoObserver {
    void beforePartition(const int* /*array*/, int /*low*/, int /*high*/, int /*depth*/,
                         int /*frame*/) {}
    void afterPartition(const int* /*array*/, int /*low*/, int /*high*/, int /*p*/) {}
};

// The parts kept for later: int indices bound a range to fewer than 2^32
// values, and a range of n values keeps at most log2 n (see quickSortWith).
constexpr int pendingCapacity = 32;

// All ones in choose picks a, all zeros b.
inline int selected(int choose, int a, int b) { return (a & choose) | (b & ~choose); }

// Sorts array[low..high] as quickSort does, with Partitioner::partition(array,
// low, high, sortEnd), which leaves partition's result, may read any value
// before sortEnd and writes back unchanged what it reads outside [low, high].
// Tells observer about each partition call before and after it. The order is
// that of a recursion into the smaller part and a loop over the larger (the
// right part counts as the smaller when the two are equally long): the
// larger part waits on a stack while the smaller is sorted, as the recursion
// would keep it in the frame that recursed. depth is a range's level in the
// tree of partitions; frame is the number of parts waiting when it is
// partitioned, which is the recursion's level on its call stack.
template <typename Partitioner, typename Observer>
void quickSortWith(int* array, int low, int high, Observer& observer) {
    struct Pending {
        int low;
        int high;
        int depth;
    };
    // A part is kept only while a smaller one of two values or more is
    // sorted, and that holds at most half of the range the two came from, so
    // at most log2 n parts wait at once for a range of n values.
    Pending pending[pendingCapacity];
    int pendingCount = 0;
    int depth = 0;
    // A range of one value or none is not read at all, and array may be
    // null then.
    if (low >= high) {
        return;
    }
    // One past the last value of the whole range: any window before it
    // belongs to this sort. Formed from array + high, as high + 1 could pass
    // INT_MAX.
    const int* const sortEnd = array + high + 1;
    for (;;) {
        while (low < high) {
            observer.beforePartition(array, low, high, depth, pendingCount);
            const int p = Partitioner::partition(array, low, high, sortEnd);
            observer.afterPartition(array, low, high, p);
            ++depth;
            // All ones when the left part is the smaller. Chosen by masks,
            // not by a branch, which on random data would be a coin toss.
            const int leftSmaller = -static_cast<int>(p - low < high - p);
            // The right part starts at p + 1, which could be one past
            // INT_MAX when it is empty; then it is taken as the single
            // value at high, which needs no sorting either.
            const int rightLow = p + static_cast<int>(p < high);
            const int smallerLow = selected(leftSmaller, low, rightLow);
            const int smallerHigh = selected(leftSmaller, p - 1, high);
            const int largerLow = selected(leftSmaller, rightLow, low);
            const int largerHigh = selected(leftSmaller, high, p - 1);
            // A smaller part of one value or none is done, and the larger
            // part goes on at once, as the recursion's loop would go on
            // with it in the same frame. This branch follows the range's
            // length, which the processor predicts well, and it spares
            // the stack a store and a load on each call of runs of equal
            // values.
            if (smallerLow < smallerHigh) {
                pending[pendingCount] = {largerLow, largerHigh, depth};
                ++pendingCount;
                low = smallerLow;
                high = smallerHigh;
            } else {
                low = largerLow;
                high = largerHigh;
            }
        }
        if (pendingCount == 0) {
            return;
        }
        --pendingCount;
        low = pending[pendingCount].low;
        high = pending[pendingCount].high;
        depth = pending[pendingCount].depth;
    }
}

}  // namespace quicksort_internal

#endif
