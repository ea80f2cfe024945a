#ifndef QUICKSORT_SORT_INTERNAL_H
#define QUICKSORT_SORT_INTERNAL_H

// quickSort's loop, over an observer that sees every partition call. Not
// installed: quickSort in quicksort.h is the interface, and it observes
// nothing. quicksort-trace observes the very same loop and partitions,
// through SortObserver (observed/observed_sort.h).

#include "observed/observed_sort.h"
#include "pass_count.h"

#include <algorithm>
#include <bit>

namespace quicksort_internal {

// What quickSort reports: nothing. Its empty members inline away, so the
// untraced sort is the plain loop.
struct NoObserver {
    void beforePartition(const int* /*array*/, int /*low*/, int /*high*/, int /*depth*/,
                         int /*frame*/) {}
    void afterPartition(const int* /*array*/, int /*low*/, int /*high*/, int /*p*/) {}
};

// A range's level in the tree of partitions, counted only for an observer
// that is told it: for NoObserver it is empty, and the shipped loop keeps no
// count of it.
template <typename Observer>
struct Level {
    int value = 0;
    Level below() const { return {value + 1}; }
};

template <>
struct Level<NoObserver> {
    static constexpr int value = 0;
    static Level below() { return {}; }
};

// The parts kept for later: int indices bound a range to fewer than 2^32
// values, and a range of n values keeps at most log2 n (see quickSortWith).
constexpr int pendingCapacity = 32;

// All ones in choose picks a, all zeros b.
inline int selected(int choose, int a, int b) { return (a & choose) | (b & ~choose); }

// What quickSortWith does with a short range: nothing, it is partitioned at
// once, in the recursion's order.
struct NoBatch {
    template <typename Partitioner, typename Observer>
    static bool take(int /*low*/, int /*high*/, Level<Observer> /*level*/, int* /*array*/,
                     const int* /*sortEnd*/, Partitioner& /*partitioner*/, Observer& /*observer*/) {
        return false;
    }
    template <typename Partitioner, typename Observer>
    static void finish(int* /*array*/, const int* /*sortEnd*/, Partitioner& /*partitioner*/,
                       Observer& /*observer*/) {}
};

// The entries of a ring for ranges that wait at once, and the one an
// unconditional store writes past its count: a power of two.
constexpr int ringFor(int ranges) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(ranges) + 1));
}

// Short ranges, of 2 to ShortValues values, kept back and partitioned in
// batches, first in first out: those of more than TableValues values, then
// those of 2 to TableValues, each call's parts of two values or more put at
// the end of their list by counts, not branches. The calls are the
// recursion's calls, on the same ranges with the same values: a range is
// disjoint from every other waiting, so the order in which they are worked
// changes no call's input or result. What it saves is the loop's branches
// on short ranges' lengths, which no predictor guesses, and each call's wait
// for the values the call before it stored. The lists live on the stack,
// 4.5 KB for the shipped sort: each is a ring, and the ranges waiting in it
// are disjoint, so it holds at most as many as the batch's values allow.
// Each list's calls go straight to the partitioner's form for their lengths,
// partitionUnderBlock or partitionUpToTable, with no second test of the
// length. Partitioner names its compares Isa, whose tag hears of each call a
// batch makes (pass_count.h).
template <typename Partitioner, typename Observer, int ShortValues, int TableValues>
class Batch {
public:
    // Takes [low, high] if it is short, working the batch once it is full.
    bool take(int low, int high, Level<Observer> level, int* array, const int* sortEnd,
              Partitioner& partitioner, Observer& observer) {
        if (high - low >= ShortValues) {
            return false;
        }
        const int isLong = static_cast<int>(high - low >= TableValues);
        longRanges_[longCount_ & longMask] = {low, high, level};
        shortRanges_[shortCount_ & shortMask] = {low, high, level};
        longCount_ += isLong;
        shortCount_ += 1 - isLong;
        if (longCount_ >= longRoots || shortCount_ >= shortRoots) {
            finish(array, sortEnd, partitioner, observer);
        }
        return true;
    }

    // Partitions every range waiting, and their parts, to the end.
    void finish(int* array, const int* sortEnd, Partitioner& partitioner, Observer& observer) {
        for (int next = 0; next < longCount_; ++next) {
            const Range range = longRanges_[next & longMask];
            const int p = partitionOne<false>(range, array, sortEnd, partitioner, observer);
            keep(range.low, p - 1, range.level.below());
            keep(rightOf(p, range.high), range.high, range.level.below());
        }
        // Short ranges have short parts only.
        for (int next = 0; next < shortCount_; ++next) {
            const Range range = shortRanges_[next & shortMask];
            const int p = partitionOne<true>(range, array, sortEnd, partitioner, observer);
            shortRanges_[shortCount_ & shortMask] = {range.low, p - 1, range.level.below()};
            shortCount_ += static_cast<int>(p - range.low >= 2);
            shortRanges_[shortCount_ & shortMask] = {rightOf(p, range.high), range.high,
                                                     range.level.below()};
            shortCount_ += static_cast<int>(range.high - p >= 2);
        }
        longCount_ = 0;
        shortCount_ = 0;
    }

private:
    struct Range {
        int low;
        int high;
        [[no_unique_address]] Level<Observer> level;
    };

    // A long range holds more than this many values: more than the table
    // takes, and two at the least.
    static constexpr int longFrom = TableValues > 1 ? TableValues : 1;
    // A batch is worked once it was given this many ranges of either kind.
    static constexpr int longRoots = 8;
    static constexpr int shortRoots = 32;
    // Each list is a ring indexed by its count, which only grows while a
    // batch is worked. The ranges that wait in it are disjoint parts of the
    // batch's values, each of at least longFrom + 1 values in the long list
    // (whose ranges come from the long roots alone) and of at least two in
    // the short list, and no more than the roots before the batch is worked.
    static constexpr int batchValues = longRoots * ShortValues + shortRoots * TableValues;
    static constexpr int longCapacity =
        ringFor(std::max(longRoots, longRoots* ShortValues / (longFrom + 1)));
    static constexpr int shortCapacity = ringFor(std::max(shortRoots, batchValues / 2));
    static constexpr int longMask = longCapacity - 1;
    static constexpr int shortMask = shortCapacity - 1;

    // A range of the short list where upToTable, else of the long list.
    template <bool UpToTable>
    [[gnu::always_inline]] static int partitionOne(const Range& range, int* array,
                                                   const int* sortEnd, Partitioner& partitioner,
                                                   Observer& observer) {
        observer.beforePartition(array, range.low, range.high, range.level.value, 0);
        passTaken<typename Partitioner::Isa>(Pass::batched);
        const int p = UpToTable
                          ? partitioner.partitionUpToTable(array, range.low, range.high, sortEnd)
                          : partitioner.partitionUnderBlock(array, range.low, range.high, sortEnd);
        observer.afterPartition(array, range.low, range.high, p);
        return p;
    }

    // Where the right part of a call on [.., high] that returned p begins:
    // p + 1, or high itself where p is high, so that p + 1 cannot pass
    // INT_MAX; a part of one value needs no sorting either way.
    static int rightOf(int p, int high) { return p + static_cast<int>(p < high); }

    // Puts a part in the list its length names, or in neither where it
    // holds one value or none.
    [[gnu::always_inline]] void keep(int low, int high, Level<Observer> level) {
        const int values = high - low + 1;
        longRanges_[longCount_ & longMask] = {low, high, level};
        shortRanges_[shortCount_ & shortMask] = {low, high, level};
        longCount_ += static_cast<int>(values > longFrom);
        shortCount_ += static_cast<int>(values >= 2) & static_cast<int>(values <= TableValues);
    }

    Range longRanges_[longCapacity];
    Range shortRanges_[shortCapacity];
    int longCount_ = 0;
    int shortCount_ = 0;
};

// Sorts array[low..high] as quickSort does, with partition(array, low, high,
// sortEnd) of a Partitioner made for the sort, which leaves partition's
// result, may read any value before sortEnd and writes back unchanged what
// it reads outside [low, high].
// Tells observer about each partition call before and after it. The order is
// that of a recursion into the smaller part and a loop over the larger (the
// right part counts as the smaller when the two are equally long): the
// larger part waits on a stack while the smaller is sorted, as the recursion
// would keep it in the frame that recursed. depth is a range's level in the
// tree of partitions; frame is the number of parts waiting when it is
// partitioned, which is the recursion's level on its call stack.
// Shorts, NoBatch or a Batch, takes the short ranges it will partition
// itself; with a Batch those calls come in its order, not the recursion's.
template <typename Partitioner, typename Observer, typename Shorts = NoBatch>
void quickSortWith(int* array, int low, int high, Observer& observer) {
    struct Pending {
        int low;
        int high;
        [[no_unique_address]] Level<Observer> level;
    };
    // A part is kept only while a smaller one of two values or more is
    // sorted, and that holds at most half of the range the two came from, so
    // at most log2 n parts wait at once for a range of n values.
    Pending pending[pendingCapacity];
    int pendingCount = 0;
    Level<Observer> level;
    // A range of one value or none is not read at all, and array may be
    // null then.
    if (low >= high) {
        return;
    }
    // One past the last value of the whole range: any window before it
    // belongs to this sort. Formed from array + high, as high + 1 could pass
    // INT_MAX.
    const int* const sortEnd = array + high + 1;
    // A partitioner may hold buffers of its own, in this frame.
    Partitioner partitioner;
    Shorts shorts;
    for (;;) {
        while (low < high) {
            if (shorts.take(low, high, level, array, sortEnd, partitioner, observer)) {
                break;
            }
            observer.beforePartition(array, low, high, level.value, pendingCount);
            const int p = partitioner.partition(array, low, high, sortEnd);
            observer.afterPartition(array, low, high, p);
            level = level.below();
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
                pending[pendingCount] = {largerLow, largerHigh, level};
                ++pendingCount;
                low = smallerLow;
                high = smallerHigh;
            } else {
                low = largerLow;
                high = largerHigh;
            }
        }
        if (pendingCount == 0) {
            shorts.finish(array, sortEnd, partitioner, observer);
            return;
        }
        --pendingCount;
        low = pending[pendingCount].low;
        high = pending[pendingCount].high;
        level = pending[pendingCount].level;
    }
}

}  // namespace quicksort_internal

#endif
