#ifndef QUICKSORT_PARTITION_SSE2_H
#define QUICKSORT_PARTITION_SSE2_H

// partition's compares with SSE2, which every x86-64 processor has. Not
// installed.

#include "partition_blocks.h"
#include "partition_portable.h"
#include "partition_table.h"

#include <emmintrin.h>

#include <cstddef>

namespace quicksort_internal {

template <typename Tag>
struct Sse2Compares {
    using PathTag = Tag;

    // Lanes of all ones where values[0..3] < pivots, of zeros elsewhere.
    [[gnu::always_inline]] static __m128i lessLanes(const int* values, __m128i pivots) {
        return _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values)), pivots);
    }

    [[gnu::always_inline]] static Mask lessMask(const int* block, int length, int pivot) {
        Mask mask = 0;
        int t = 0;
        // Sixteen values at a time: four compares, packed into sixteen bytes
        // in order, whose sign bits movemask reads off. Then four at a time,
        // then value by value for the rest of a short block.
        const __m128i pivots = _mm_set1_epi32(pivot);
#pragma GCC unroll 4
        for (; t + 16 <= length; t += 16) {
            const __m128i first8 =
                _mm_packs_epi32(lessLanes(block + t, pivots), lessLanes(block + t + 4, pivots));
            const __m128i last8 = _mm_packs_epi32(lessLanes(block + t + 8, pivots),
                                                  lessLanes(block + t + 12, pivots));
            const int bits = _mm_movemask_epi8(_mm_packs_epi16(first8, last8));
            mask |= Mask{static_cast<unsigned>(bits)} << t;
        }
        for (; t + 4 <= length; t += 4) {
            const int bits = _mm_movemask_ps(_mm_castsi128_ps(lessLanes(block + t, pivots)));
            mask |= Mask{static_cast<unsigned>(bits)} << t;
        }
        for (; t < length; ++t) {
            mask |= static_cast<Mask>(block[t] < pivot) << t;
        }
        return mask;
    }

    // Four accumulators of four lanes each, every compare's all-ones lanes
    // subtracted: -1 for each value less than the pivot.
    static int countLess(const int* first, const int* last, int pivot) {
        const __m128i pivots = _mm_set1_epi32(pivot);
        __m128i counts[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                             _mm_setzero_si128()};
        for (; last - first >= 16; first += 16) {
#pragma GCC unroll 4
            for (std::ptrdiff_t k = 0; k < 4; ++k) {
                counts[k] = _mm_sub_epi32(counts[k], lessLanes(first + 4 * k, pivots));
            }
        }
        const __m128i sum =
            _mm_add_epi32(_mm_add_epi32(counts[0], counts[1]), _mm_add_epi32(counts[2], counts[3]));
        // The four lanes summed in the register: halves, then quarters.
        const __m128i halves = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4e));
        int count = _mm_cvtsi128_si32(_mm_add_epi32(halves, _mm_shuffle_epi32(halves, 0xb1)));
        for (; first != last; ++first) {
            count += *first < pivot ? 1 : 0;
        }
        return count;
    }

    // Two compares and one movemask read the whole window, and its eight
    // values are written back by the table's lanes with no loop or branch on
    // the range's length: in batches, where short ranges come one after
    // another with lengths no predictor guesses, that pays (it did not when
    // each short range was partitioned as the recursion reached it).
    static constexpr bool hasWindow = true;

    // Needs 2 <= high - low + 1 <= tableLength, and the tableLength values
    // from array[low] free to read and rewrite. SSE2 has no shuffle by lanes
    // chosen at run time, so the values go back one by one from a copy.
    [[gnu::always_inline]] static int windowPartition(int* array, int low, int high) {
        int* const window = array + low;
        const __m128i pivots = _mm_set1_epi32(array[high]);
        const __m128i first4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
        const __m128i last4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 4));
        const int bits = _mm_movemask_epi8(_mm_packs_epi16(
            _mm_packs_epi32(_mm_cmplt_epi32(first4, pivots), _mm_cmplt_epi32(last4, pivots)),
            _mm_setzero_si128()));
        const auto others = static_cast<unsigned>(high - low);  // the values besides the pivot
        const auto less = static_cast<unsigned>(bits) & ((1U << others) - 1U);
        const std::uint32_t permutation = scanTable[tableIndex(static_cast<int>(others) + 1, less)];
        alignas(16) int values[tableLength];
        _mm_store_si128(reinterpret_cast<__m128i*>(values), first4);
        _mm_store_si128(reinterpret_cast<__m128i*>(values + 4), last4);
#pragma GCC unroll 8
        for (int t = 0; t < tableLength; ++t) {
            window[t] = values[laneOf(permutation, t)];
        }
        return low + bitCount<Sse2Compares>(less);
    }

    [[gnu::always_inline]] static int tablePartition(int* array, int low, int high) {
        return PortableCompares<Tag>::tablePartition(array, low, high);
    }
};

}  // namespace quicksort_internal

#endif
