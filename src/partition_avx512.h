#ifndef QUICKSORT_PARTITION_AVX512_H
#define QUICKSORT_PARTITION_AVX512_H

// partition's compares with AVX-512, for the processors that have it. Not
// installed; only partition_avx512.cpp, compiled for AVX-512F with AVX2,
// includes it.

#include "partition_avx2.h"
#include "partition_blocks.h"
#include "partition_portable.h"

#include <immintrin.h>

#include <cstddef>

namespace quicksort_internal {

template <typename Tag>
struct Avx512Compares {
    static __m512i load(const int* values) { return _mm512_loadu_si512(values); }

    // The first count lanes (0 to 16): a masked load reads only those, so a
    // short block is read without going past it.
    static __mmask16 firstLanes(int count) {
        return static_cast<__mmask16>(_bzhi_u32(0xffffU, static_cast<unsigned>(count)));
    }

    [[gnu::always_inline]] static Mask lessMask(const int* block, int length, int pivot) {
        const __m512i pivots = _mm512_set1_epi32(pivot);
        Mask mask = 0;
        int t = 0;
#pragma GCC unroll 4
        for (; t + 16 <= length; t += 16) {
            mask |= Mask{_mm512_cmplt_epi32_mask(load(block + t), pivots)} << t;
        }
        if (t < length) {
            const __mmask16 lanes = firstLanes(length - t);
            const __m512i values = _mm512_maskz_loadu_epi32(lanes, block + t);
            mask |= Mask{_mm512_mask_cmplt_epi32_mask(lanes, values, pivots)} << t;
        }
        return mask;
    }

    // Four accumulators of sixteen lanes each, one added to every lane whose
    // value is less than the pivot.
    static int countLess(const int* first, const int* last, int pivot) {
        const __m512i pivots = _mm512_set1_epi32(pivot);
        const __m512i ones = _mm512_set1_epi32(1);
        __m512i counts[4] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(),
                             _mm512_setzero_si512()};
        for (; last - first >= 64; first += 64) {
#pragma GCC unroll 4
            for (std::ptrdiff_t k = 0; k < 4; ++k) {
                const __mmask16 less = _mm512_cmplt_epi32_mask(load(first + 16 * k), pivots);
                counts[k] = _mm512_mask_add_epi32(counts[k], less, counts[k], ones);
            }
        }
        for (; last - first >= 16; first += 16) {
            const __mmask16 less = _mm512_cmplt_epi32_mask(load(first), pivots);
            counts[0] = _mm512_mask_add_epi32(counts[0], less, counts[0], ones);
        }
        if (last != first) {
            const __mmask16 lanes = firstLanes(static_cast<int>(last - first));
            const __mmask16 less =
                _mm512_mask_cmplt_epi32_mask(lanes, _mm512_maskz_loadu_epi32(lanes, first), pivots);
            counts[1] = _mm512_mask_add_epi32(counts[1], less, counts[1], ones);
        }
        __m512i sum = _mm512_add_epi32(_mm512_add_epi32(counts[0], counts[1]),
                                       _mm512_add_epi32(counts[2], counts[3]));
        // Halves, quarters, eighths and sixteenths added in the register.
        // The shuffles are the zero-masked forms with every lane kept: gcc
        // 12 warns of an uninitialized value inside the plain forms and
        // inside _mm512_reduce_add_epi32.
        constexpr __mmask16 all = 0xffff;
        sum = _mm512_add_epi32(sum, _mm512_maskz_shuffle_i32x4(all, sum, sum, 0x4e));
        sum = _mm512_add_epi32(sum, _mm512_maskz_shuffle_i32x4(all, sum, sum, 0xb1));
        sum = _mm512_add_epi32(sum, _mm512_maskz_shuffle_epi32(all, sum, _MM_PERM_BADC));
        sum = _mm512_add_epi32(sum, _mm512_maskz_shuffle_epi32(all, sum, _MM_PERM_CDAB));
        return _mm512_cvtsi512_si32(sum);
    }

    [[gnu::always_inline]] static int tablePartition(int* array, int low, int high) {
        return PortableCompares<Tag>::tablePartition(array, low, high);
    }

    // A window of tableLength values fills half a register; AVX2's
    // shuffle is as fast as any here.
    static constexpr bool permutesWindow = true;

    [[gnu::always_inline]] static int windowPartition(int* array, int low, int high) {
        return Avx2Compares<Tag>::windowPartition(array, low, high);
    }
};

}  // namespace quicksort_internal

#endif
