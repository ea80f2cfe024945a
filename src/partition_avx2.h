#ifndef QUICKSORT_PARTITION_AVX2_H
#define QUICKSORT_PARTITION_AVX2_H

// partition's compares with AVX2, for the processors that have it. Not
// installed; only partition_avx2.cpp, compiled for AVX2, includes it.

#include "partition_blocks.h"
#include "partition_portable.h"
#include "partition_table.h"

#include <immintrin.h>

#include <cstddef>

namespace quicksort_internal {

template <typename Tag>
struct Avx2Compares {
    using PathTag = Tag;

    // Lanes of all ones where values[0..7] < pivots, of zeros elsewhere.
    static __m256i lessLanes(__m256i values, __m256i pivots) {
        return _mm256_cmpgt_epi32(pivots, values);
    }

    static __m256i load(const int* values) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
    }

    // All ones in the first count lanes (0 to 8): a masked load or store
    // touches only those, so a short block is read without going past it.
    static __m256i firstLanes(int count) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count),
                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }

    static unsigned laneBitsOf(__m256i lanes) {
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
    }

    [[gnu::always_inline]] static Mask lessMask(const int* block, int length, int pivot) {
        const __m256i pivots = _mm256_set1_epi32(pivot);
        Mask mask = 0;
        int t = 0;
#pragma GCC unroll 8
        for (; t + 8 <= length; t += 8) {
            mask |= Mask{laneBitsOf(lessLanes(load(block + t), pivots))} << t;
        }
        if (t < length) {
            const __m256i lanes = firstLanes(length - t);
            const __m256i values = _mm256_maskload_epi32(block + t, lanes);
            mask |= Mask{laneBitsOf(_mm256_and_si256(lessLanes(values, pivots), lanes))} << t;
        }
        return mask;
    }

    // Four accumulators of eight lanes each, every compare's all-ones lanes
    // subtracted: -1 for each value less than the pivot.
    static int countLess(const int* first, const int* last, int pivot) {
        const __m256i pivots = _mm256_set1_epi32(pivot);
        __m256i counts[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                             _mm256_setzero_si256()};
        for (; last - first >= 32; first += 32) {
#pragma GCC unroll 4
            for (std::ptrdiff_t k = 0; k < 4; ++k) {
                counts[k] = _mm256_sub_epi32(counts[k], lessLanes(load(first + 8 * k), pivots));
            }
        }
        for (; last - first >= 8; first += 8) {
            counts[0] = _mm256_sub_epi32(counts[0], lessLanes(load(first), pivots));
        }
        if (last != first) {
            const __m256i lanes = firstLanes(static_cast<int>(last - first));
            const __m256i values = _mm256_maskload_epi32(first, lanes);
            counts[1] =
                _mm256_sub_epi32(counts[1], _mm256_and_si256(lessLanes(values, pivots), lanes));
        }
        const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(counts[0], counts[1]),
                                             _mm256_add_epi32(counts[2], counts[3]));
        const __m128i half =
            _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        const __m128i quarter = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4e));
        return _mm_cvtsi128_si32(_mm_add_epi32(quarter, _mm_shuffle_epi32(quarter, 0xb1)));
    }

    // A masked load, a compare and a shuffle by lanes measured slower here
    // than plain C++, whose masked store is slow on some processors.
    [[gnu::always_inline]] static int tablePartition(int* array, int low, int high) {
        return PortableCompares<Tag>::tablePartition(array, low, high);
    }

    // Without a mask the window costs one load, one compare and one
    // shuffle, and no loop or branch on the range's length.
    static constexpr bool hasWindow = true;

    // Needs 2 <= high - low + 1 <= tableLength, and the tableLength values
    // from array[low] free to read and rewrite. The table's permutation
    // applied to the whole window in one register: its lanes past the range
    // are their own, so the values there are stored back as they were.
    [[gnu::always_inline]] static int windowPartition(int* array, int low, int high) {
        static_assert(tableLength == 8 && laneBits == 3, "one lane per value, an index per lane");
        int* const window = array + low;
        const __m256i values = load(window);
        const auto others = static_cast<unsigned>(high - low);  // the values besides the pivot
        const unsigned less =
            _bzhi_u32(laneBitsOf(lessLanes(values, _mm256_set1_epi32(array[high]))), others);
        const auto packed = static_cast<int>(scanTable[tableIndex(high - low + 1, less)]);
        // Lane t of the packed permutation at bit laneBits * t, moved to the
        // bottom of lane t; the shuffle reads only each lane's low three bits.
        const __m256i from = _mm256_srlv_epi32(_mm256_set1_epi32(packed),
                                               _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(window),
                            _mm256_permutevar8x32_epi32(values, from));
        return low + __builtin_popcount(less);
    }
};

}  // namespace quicksort_internal

#endif
