#ifndef QUICKSORT_PARTITION_AVX512_H
#define QUICKSORT_PARTITION_AVX512_H

// partition with AVX-512 for the long ranges of the sort, for the processors
// that have it; blocks and windows as on the AVX2 path. Not installed; only
// partition_avx512.cpp, compiled for AVX-512F and AVX2, and the tests'
// variants include it.

#include "partition_avx2.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>

namespace quicksort_internal {

// The values every pass takes at once.
constexpr int vectorLanes = 16;

// Ranges of up to this many values (and more than a block) take the vector
// pass, whose two lists then take 64 KB of the sort's stack; longer ones,
// the top few levels of a long sort, take the block pass.
constexpr int vectorLimit = 16384;

// The closed form of partition_blocks.h, by whole-vector passes with no
// branch on a value: count c, the values less than the pivot, so the scan
// meets at split = low + c; put the left zone's misplaced values (not less
// than the pivot), in order, in toRight; from the right end, put the right
// zone's misplaced values (less than it), rightmost first, in toLeft, and
// in the same pass expand toRight, reversed, into their places, so that the
// k-th from the right takes the k-th from the left; expand toLeft into the
// left zone's marks in order; exchange the pivot into split. Needs low < high
// and both lists of room for the fewer of the two zones' values and
// vectorLanes more, all written before, as a list is read a whole vector at
// a time, past its last value.
template <typename Tag>
struct VectorPass {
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

    // The left zone [first, split) read in order: with expand false, its
    // misplaced values are compressed into list; with expand true, list's
    // values are expanded into their places. Returns how many there are.
    template <bool Expand>
    static int leftPass(int* first, int* split, __m512i pivots, int* list) {
        const int* const start = list;
        for (; split - first >= vectorLanes; first += vectorLanes) {
            const __m512i values = load(first);
            const __mmask16 marks = _mm512_cmpge_epi32_mask(values, pivots);
            if constexpr (Expand) {
                store(first, _mm512_mask_expand_epi32(values, marks, load(list)));
            } else {
                store(list, _mm512_maskz_compress_epi32(marks, values));
            }
            list += lanes(marks);
        }
        const __mmask16 tail = firstLanes(split - first);
        const __m512i values = _mm512_maskz_loadu_epi32(tail, first);
        const __mmask16 marks = _mm512_mask_cmpge_epi32_mask(tail, values, pivots);
        if constexpr (Expand) {
            _mm512_mask_storeu_epi32(first, tail,
                                     _mm512_mask_expand_epi32(values, marks, load(list)));
        } else {
            store(list, _mm512_maskz_compress_epi32(marks, values));
        }
        return static_cast<int>(list - start) + lanes(marks);
    }

    // One stretch of the right zone, the count values before end (1 to
    // vectorLanes, and vectorLanes when Whole): its misplaced values,
    // rightmost first, to toLeft; as many of toRight's, reversed, into their
    // places. Returns how many. A whole stretch takes no masked load or
    // store, which most stretches are.
    template <bool Whole>
    static int rightStretch(int* end, std::ptrdiff_t count, __m512i pivots, int* toLeft,
                            const int* toRight) {
        const __mmask16 taken = firstLanes(count);
        int* const start = end - count;
        const __m512i values = Whole ? load(start) : _mm512_maskz_loadu_epi32(taken, start);
        const __mmask16 marks = Whole ? _mm512_cmplt_epi32_mask(values, pivots)
                                      : _mm512_mask_cmplt_epi32_mask(taken, values, pivots);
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

    // The closed form's exchanges between [first, split) and [split, last),
    // the left zone's misplaced values in toRight.
    static void exchangeZones(int* first, int* split, int* last, __m512i pivots, int* toRight,
                              int* toLeft) {
        int taken = 0;
        int* end = last;
        for (; end - split >= vectorLanes; end -= vectorLanes) {
            taken += rightStretch<true>(end, vectorLanes, pivots, toLeft + taken, toRight + taken);
        }
        if (end > split) {
            taken += rightStretch<false>(end, end - split, pivots, toLeft + taken, toRight + taken);
        }
        leftPass<true>(first, split, pivots, toLeft);
    }

    // Not inlined: the sort's loop and its batch stay small, and a range
    // this pass takes is long enough that the call costs nothing.
    [[gnu::noinline]] static int partition(int* array, int low, int high, int* toRight,
                                           int* toLeft) {
        int* const first = array + low;
        int* const last = array + high;  // the pivot; the region is [first, last)
        const int pivot = *last;
        const __m512i pivots = _mm512_set1_epi32(pivot);
        int* const split = first + countLess(first, last, pivots);
        // With none misplaced, as where the pivot is the largest value or
        // the smallest (sorted input, runs of equal values), the scan
        // exchanges nothing but the pivot.
        if (split != first && split != last && leftPass<false>(first, split, pivots, toRight) > 0) {
            exchangeZones(first, split, last, pivots, toRight, toLeft);
        }
        *last = *split;
        *split = pivot;
        return static_cast<int>(split - array);
    }
};

// partitionInSort with the ranges of more than a block, up to VectorLimit
// values, taken by the vector pass, whose lists it holds: an object of it
// lives in the sort's frame, VectorLimit + 2 * vectorLanes values in all.
template <typename Tag, int VectorLimit>
struct VectorInSort {
    using Isa = Avx2Compares<Tag>;

    [[gnu::always_inline]] int partition(int* array, int low, int high, const int* sortEnd) {
        if (high - low >= blockLength && high - low < VectorLimit) {
            // Either zone's misplaced values number at most half the range's.
            const int room = (high - low) / 2 + vectorLanes;
            if (room > written_) [[unlikely]] {
                writeLists(room);
            }
            return VectorPass<Tag>::partition(array, low, high, toRight_, toLeft_);
        }
        return partitionInSort<Isa, blockLength, tableLength>(array, low, high, sortEnd);
    }

private:
    // Writes the lists as far as room, zeros past what they held: the
    // longest range comes first in a sort, or nearly, so this is done once
    // or a few times, over no more of the lists than the sort uses.
    [[gnu::noinline]] void writeLists(int room) {
        std::fill(toRight_ + written_, toRight_ + room, 0);
        std::fill(toLeft_ + written_, toLeft_ + room, 0);
        written_ = room;
    }

    int toRight_[VectorLimit / 2 + vectorLanes];
    int toLeft_[VectorLimit / 2 + vectorLanes];
    int written_ = 0;  // how many of each list's first values were written
};

// partition by the vector pass where the range fits it, else as the AVX2
// path partitions.
// Its sort's end at high + 1 reads no window past the range.
template <typename Tag, int VectorLimit>
int vectorPartitionWith(int* array, int low, int high) {
    VectorInSort<Tag, VectorLimit> partitioner;
    return partitioner.partition(array, low, high, array + high + 1);
}

}  // namespace quicksort_internal

#endif
