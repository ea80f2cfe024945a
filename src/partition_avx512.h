#ifndef QUICKSORT_PARTITION_AVX512_H
#define QUICKSORT_PARTITION_AVX512_H

// partition with AVX-512 for every range of more than a block, for the
// processors that have it; shorter ranges take windows as on the AVX2 path.
// Not installed; only partition_avx512.cpp, compiled for AVX-512F and AVX2,
// and the tests' variants include it.

#include "partition_avx2.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>

namespace quicksort_internal {

// The values every pass takes at once.
constexpr int vectorLanes = 16;

// The misplaced values of each zone that one round of the vector pass pairs,
// at the most: its two lists then take 2 KB of the stack, whatever the
// range's length.
constexpr int roundValues = 256;

// The closed form of partition_blocks.h, by whole-vector passes with no
// branch on a value: count c, the values less than the pivot, so the scan
// meets at split = low + c. Then, in rounds: put the left zone's next
// misplaced values (not less than the pivot), in order, in toRight, up to
// RoundValues of them; from the right end, put as many of the right zone's
// misplaced values (less than it), rightmost first, in toLeft, and in the
// same pass expand toRight, reversed, into their places, so that the k-th
// from the right takes the k-th from the left; expand toLeft into the left
// zone's marks of the round in order. A value a round has exchanged is no
// longer misplaced, so the next round reads on from where this one stopped,
// even within a vector. Last, exchange the pivot into split.
template <typename Tag, int RoundValues = roundValues>
struct VectorPass {
    static_assert(RoundValues % vectorLanes == 0, "a round's list holds whole vectors");

    // Each list is read a whole vector at a time, past its last value.
    static constexpr int listLength = RoundValues + vectorLanes;

    static __mmask16 firstLanes(std::ptrdiff_t count) {
        return count >= vectorLanes ? static_cast<__mmask16>(0xffff)
                                    : static_cast<__mmask16>((1U << count) - 1U);
    }
    static int lanes(__mmask16 mask) { return __builtin_popcount(static_cast<unsigned>(mask)); }
    // Lane t of values from lane from[t]. The zero-masked form: gcc 12 takes
    // the plain one's undefined pass-through for an uninitialised read.
    static __m512i permuted(__m512i from, __m512i values) {
        return _mm512_maskz_permutexvar_epi32(static_cast<__mmask16>(0xffff), from, values);
    }
    static __m512i load(const int* values) { return _mm512_loadu_si512(values); }
    static void store(int* values, __m512i vector) { _mm512_storeu_si512(values, vector); }

    static std::ptrdiff_t countLess(const int* first, const int* last, __m512i pivots) {
        constexpr std::ptrdiff_t stride = vectorLanes;
        int counts[4] = {0, 0, 0, 0};
        for (; last - first >= 4 * stride; first += 4 * stride) {
#pragma GCC unroll 4
            for (std::ptrdiff_t k = 0; k < 4; ++k) {
                counts[k] += lanes(_mm512_cmplt_epi32_mask(load(first + stride * k), pivots));
            }
        }
        for (; last - first >= vectorLanes; first += vectorLanes) {
            counts[0] += lanes(_mm512_cmplt_epi32_mask(load(first), pivots));
        }
        const __mmask16 tail = firstLanes(last - first);
        counts[1] += lanes(
            _mm512_mask_cmplt_epi32_mask(tail, _mm512_maskz_loadu_epi32(tail, first), pivots));
        return counts[0] + counts[1] + counts[2] + counts[3];
    }

    // Reads on from first towards split, whole vectors at a time, while list
    // has room for another vector's values, compressing the misplaced values
    // into list; the last vector before split may be a part of one. Returns
    // where it stopped; count is how many it put in list.
    static int* gatherLeft(int* first, int* split, __m512i pivots, int* list, int& count) {
        count = 0;
        for (; split - first >= vectorLanes && count <= RoundValues - vectorLanes;
             first += vectorLanes) {
            const __m512i values = load(first);
            const __mmask16 marks = _mm512_cmpge_epi32_mask(values, pivots);
            store(list + count, _mm512_maskz_compress_epi32(marks, values));
            count += lanes(marks);
        }
        if (first < split && split - first < vectorLanes && count <= RoundValues - vectorLanes) {
            const __mmask16 tail = firstLanes(split - first);
            const __m512i values = _mm512_maskz_loadu_epi32(tail, first);
            const __mmask16 marks = _mm512_mask_cmpge_epi32_mask(tail, values, pivots);
            store(list + count, _mm512_maskz_compress_epi32(marks, values));
            count += lanes(marks);
            first = split;
        }
        return first;
    }

    // Expands list, in order, into the misplaced values' places in [first,
    // last), which gatherLeft read, whole vectors from first, and left as it
    // found them.
    static void expandLeft(int* first, int* last, __m512i pivots, const int* list) {
        for (; last - first >= vectorLanes; first += vectorLanes) {
            const __m512i values = load(first);
            const __mmask16 marks = _mm512_cmpge_epi32_mask(values, pivots);
            store(first, _mm512_mask_expand_epi32(values, marks, load(list)));
            list += lanes(marks);
        }
        if (first < last) {
            const __mmask16 tail = firstLanes(last - first);
            const __m512i values = _mm512_maskz_loadu_epi32(tail, first);
            const __mmask16 marks = _mm512_mask_cmpge_epi32_mask(tail, values, pivots);
            _mm512_mask_storeu_epi32(first, tail,
                                     _mm512_mask_expand_epi32(values, marks, load(list)));
        }
    }

    // The stretch of the right zone of taken lanes from start, whose values
    // are values: its lanes of marks, all misplaced, to toLeft rightmost
    // first, and as many of toRight's values, reversed, into their places.
    // Returns how many. A whole stretch takes no masked store.
    template <bool Whole>
    static int exchangeStretch(int* start, __m512i values, __mmask16 marks, __mmask16 taken,
                               int* toLeft, const int* toRight) {
        const int found = lanes(marks);
        // Lane t takes lane found - 1 - t: the list's order turned around.
        const __m512i turned = _mm512_sub_epi32(
            _mm512_set1_epi32(found - 1),
            _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        store(toLeft, permuted(turned, _mm512_maskz_compress_epi32(marks, values)));
        const __m512i incoming = permuted(turned, load(toRight));
        const __m512i placed = _mm512_mask_expand_epi32(values, marks, incoming);
        if constexpr (Whole) {
            store(start, placed);
        } else {
            _mm512_mask_storeu_epi32(start, taken, placed);
        }
        return found;
    }

    // Exchanges the count values of toRight with the right zone's count
    // misplaced values nearest end, which it reads down towards split and
    // puts, rightmost first, in toLeft. Needs that many left there. Returns
    // the new end: a stretch whose misplaced values are not all taken stays
    // unread.
    static int* exchangeRight(int* end, int* split, int count, __m512i pivots, int* toLeft,
                              const int* toRight) {
        int taken = 0;
        // Whole stretches all of whose misplaced values are wanted: most of
        // them, and all but the round's last where any is partly taken.
        while (taken < count && end - split >= vectorLanes) {
            const __m512i values = load(end - vectorLanes);
            const __mmask16 marks = _mm512_cmplt_epi32_mask(values, pivots);
            if (lanes(marks) > count - taken) {
                break;
            }
            taken += exchangeStretch<true>(end - vectorLanes, values, marks, 0xffff, toLeft + taken,
                                           toRight + taken);
            end -= vectorLanes;
        }
        while (taken < count) {
            const std::ptrdiff_t length = std::min<std::ptrdiff_t>(end - split, vectorLanes);
            const __mmask16 inZone = firstLanes(length);
            int* const start = end - length;
            const __m512i values = _mm512_maskz_loadu_epi32(inZone, start);
            __mmask16 marks = _mm512_mask_cmplt_epi32_mask(inZone, values, pivots);
            const int wanted = count - taken;
            const int found = lanes(marks);
            if (found > wanted) {
                // The rightmost wanted marks, the highest lanes; the others
                // wait for the next round.
                marks = static_cast<__mmask16>(_pdep_u32(~0U << (found - wanted), marks));
            } else {
                end = start;
            }
            taken += exchangeStretch<false>(start, values, marks, inZone, toLeft + taken,
                                            toRight + taken);
        }
        return end;
    }

    // Not inlined: the sort's loop and its batch stay small, and a range
    // this pass takes is long enough that the call costs nothing. Needs low
    // < high, and lists of listLength values each, all written before.
    [[gnu::noinline]] static int partition(int* array, int low, int high, int* toRight,
                                           int* toLeft) {
        passTaken<Avx2Compares<Tag>>(Pass::vector);
        int* const first = array + low;
        int* const last = array + high;  // the pivot; the region is [first, last)
        const int pivot = *last;
        const __m512i pivots = _mm512_set1_epi32(pivot);
        int* const split = first + countLess(first, last, pivots);
        // With none misplaced, as where the pivot is the largest value or
        // the smallest (sorted input, runs of equal values), the scan
        // exchanges nothing but the pivot: no round at all where every value
        // is less than it, and one that finds nothing where none is.
        int* left = split == last ? split : first;
        int* right = last;
        while (left < split) {
            passTaken<Avx2Compares<Tag>>(Pass::vectorRound);
            int* const round = left;
            int count = 0;
            left = gatherLeft(left, split, pivots, toRight, count);
            if (count > 0) {
                right = exchangeRight(right, split, count, pivots, toLeft, toRight);
                expandLeft(round, left, pivots, toLeft);
            }
        }
        *last = *split;
        *split = pivot;
        return static_cast<int>(split - array);
    }
};

// partitionInSort with the ranges of more than a block taken by the vector
// pass, whose lists it holds: an object of it lives in the sort's frame.
// The short ranges of a Batch, which the vector pass never takes, go as on
// the AVX2 path.
template <typename Tag, int RoundValues = roundValues>
struct VectorInSort : InSort<Avx2Compares<Tag>, blockLength, tableLength> {
    using Isa = Avx2Compares<Tag>;
    using Pass = VectorPass<Tag, RoundValues>;

    [[gnu::always_inline]] int partition(int* array, int low, int high, const int* sortEnd) {
        if (high - low >= blockLength) {
            if (!written_) [[unlikely]] {
                writeLists();
            }
            return Pass::partition(array, low, high, toRight_, toLeft_);
        }
        return partitionInSort<Isa, blockLength, tableLength>(array, low, high, sortEnd);
    }

private:
    // Zeros in both lists, written at the first vector pass of a sort, so
    // that a sort of short ranges alone pays nothing for them.
    [[gnu::noinline]] void writeLists() {
        std::fill(std::begin(toRight_), std::end(toRight_), 0);
        std::fill(std::begin(toLeft_), std::end(toLeft_), 0);
        written_ = true;
    }

    int toRight_[Pass::listLength];
    int toLeft_[Pass::listLength];
    bool written_ = false;
};

// partition by the vector pass where the range is longer than a block, else
// as the AVX2 path partitions. Its sort's end at high + 1 reads no window
// past the range.
template <typename Tag, int RoundValues = roundValues>
int vectorPartitionWith(int* array, int low, int high) {
    VectorInSort<Tag, RoundValues> partitioner;
    return partitioner.partition(array, low, high, array + high + 1);
}

}  // namespace quicksort_internal

#endif
