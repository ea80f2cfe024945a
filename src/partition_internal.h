#ifndef QUICKSORT_PARTITION_INTERNAL_H
#define QUICKSORT_PARTITION_INTERNAL_H

// How partition computes its result. Not installed: partition in quicksort.h
// is the interface. The templates take the block length and the threshold as
// parameters so that tests can lower both and reach every path with short
// arrays.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__) && !defined(QUICKSORT_PORTABLE)
#include <emmintrin.h>
#define QUICKSORT_USE_SSE2 1
#endif

namespace quicksort_internal {

// One bit per value of a block, bit t for the block's value t.
using Mask = std::uint64_t;

constexpr int maskBits = 64;

// Values per block of the zone pass: as many as a Mask has bits.
constexpr int blockLength = maskBits;

// Ranges of fewer values than this keep the scan. On the program's data,
// thresholds of 0 and 3 measured fastest and 6 to 16 were 10 to 30% slower:
// the masks pay from three values on. A range of two costs the scan one or
// two comparisons.
constexpr int scanThreshold = 3;

// Needs low < high. The two-index scan: i rises past values less than the
// pivot array[high], j falls past values not less than it, and the two
// values they stop on are exchanged until they meet. Returns where they meet,
// which is where the pivot ends.
inline int scanPartition(int* array, int low, int high) {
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

// The number of values in [first, last) less than pivot. Sixteen int
// counters, summed at the end, let the compiler add up sixteen compares at
// once in vector registers, with no chain of additions between them.
inline int countLess(const int* first, const int* last, int pivot) {
    constexpr int lanes = 16;
    int counts[lanes] = {};
    for (; last - first >= lanes; first += lanes) {
        for (int k = 0; k < lanes; ++k) {
            counts[k] += first[k] < pivot ? 1 : 0;
        }
    }
    int count = 0;
    for (const int laneCount : counts) {
        count += laneCount;
    }
    for (; first != last; ++first) {
        count += *first < pivot ? 1 : 0;
    }
    return count;
}

// The lowest count bits set; count is 0 to maskBits.
constexpr Mask lowBits(int count) { return count == maskBits ? ~Mask{0} : (Mask{1} << count) - 1; }

#ifdef QUICKSORT_USE_SSE2
// Lanes of all ones where values[0..3] < pivots, of zeros elsewhere.
inline __m128i lessLanes(const int* values, __m128i pivots) {
    return _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values)), pivots);
}
#endif

// Bit t is set where block[t] < pivot, for t below length (0 to maskBits).
inline Mask lessMask(const int* block, int length, int pivot) {
    Mask mask = 0;
    int t = 0;
#ifdef QUICKSORT_USE_SSE2
    // Sixteen values at a time: four compares, packed into sixteen bytes in
    // order, whose sign bits movemask reads off. Then four at a time, for the
    // rest of a short block.
    const __m128i pivots = _mm_set1_epi32(pivot);
    for (; t + 16 <= length; t += 16) {
        const __m128i first8 =
            _mm_packs_epi32(lessLanes(block + t, pivots), lessLanes(block + t + 4, pivots));
        const __m128i last8 =
            _mm_packs_epi32(lessLanes(block + t + 8, pivots), lessLanes(block + t + 12, pivots));
        const int bits = _mm_movemask_epi8(_mm_packs_epi16(first8, last8));
        mask |= Mask{static_cast<unsigned>(bits)} << t;
    }
    for (; t + 4 <= length; t += 4) {
        const int bits = _mm_movemask_ps(_mm_castsi128_ps(lessLanes(block + t, pivots)));
        mask |= Mask{static_cast<unsigned>(bits)} << t;
    }
#endif
    for (; t < length; ++t) {
        mask |= static_cast<Mask>(block[t] < pivot) << t;
    }
    return mask;
}

// The first value of [first, last) not less than pivot, or last if there is
// none.
inline int* firstNotLess(int* first, int* last, int pivot) {
#ifdef QUICKSORT_USE_SSE2
    // A block's mask at a time, about as fast as counting; without SSE2 a
    // mask costs more than comparing value by value.
    for (; last - first >= maskBits; first += maskBits) {
        const Mask notLess = ~lessMask(first, maskBits, pivot);
        if (notLess != 0) {
            return first + std::countr_zero(notLess);
        }
    }
#endif
    return std::find_if(first, last, [pivot](int v) { return v >= pivot; });
}

// Exchanges misplaced values in pairs until either mask runs out: the
// leftmost left one (lowest bit t of leftMisplaced, at leftBlock[t]) with the
// rightmost right one (highest bit of rightMisplaced, into rightBlock).
inline void exchangeMisplaced(int* leftBlock, Mask& leftMisplaced, int* rightBlock,
                              Mask& rightMisplaced) {
    while (leftMisplaced != 0 && rightMisplaced != 0) {
        const int right = static_cast<int>(std::bit_width(rightMisplaced)) - 1;
        std::swap(leftBlock[std::countr_zero(leftMisplaced)], rightBlock[right]);
        leftMisplaced &= leftMisplaced - 1;
        rightMisplaced ^= Mask{1} << right;
    }
}

// How the scan's result is computed without its hard-to-predict branches.
// With c values less than the pivot in array[low..high-1], the scan meets at
// split = low + c. Each exchange it makes takes a value not less than the
// pivot from the left zone array[low..split-1] (i only rises, and stops only
// before split) and a value less than the pivot from the right zone
// array[split..high-1] (j only falls, and stops only from split on), and no
// place is exchanged twice. So the k-th misplaced value of the left zone,
// counted from the left, is exchanged with the k-th misplaced value of the
// right zone, counted from the right, for every k: the zones hold equally
// many. Then the pivot is exchanged with array[split], and split is returned.
// Both functions below do exactly that, with bit masks of misplaced values.

// Needs low < high and high - low <= BlockLength. One mask of the values less
// than the pivot gives c, as its count of set bits, and both zones at once.
template <int BlockLength>
int oneBlockPartition(int* array, int low, int high) {
    static_assert(BlockLength >= 1 && BlockLength <= maskBits, "a block's bits must fit a Mask");
    const int pivot = array[high];
    int* const block = array + low;
    const Mask less = lessMask(block, high - low, pivot);
    const int count = std::popcount(less);
    Mask leftMisplaced = ~less & lowBits(count);
    Mask rightMisplaced = less & ~lowBits(count);
    exchangeMisplaced(block, leftMisplaced, block, rightMisplaced);
    std::swap(block[count], array[high]);
    return low + count;
}

// Needs low < high. Counts c first, then walks the left zone forwards and the
// right zone backwards a block of up to BlockLength values at a time, with a
// mask of each block's misplaced values not yet exchanged.
template <int BlockLength>
int zonePartition(int* array, int low, int high) {
    static_assert(BlockLength >= 1 && BlockLength <= maskBits, "a block's bits must fit a Mask");
    const int pivot = array[high];
    int* const end = array + high;
    // The values before inPlace are less than the pivot, so none of them is
    // misplaced: on ascending input that is the whole range, and the pass
    // that finds it is the only one.
    int* const inPlace = firstNotLess(array + low, end, pivot);
    int* const split = inPlace + countLess(inPlace, end, pivot);

    int* leftNext = inPlace;  // the left zone's first value not yet read
    int* rightNext = end;     // one past the right zone's last value not yet read
    int* leftBlock = leftNext;
    int* rightBlock = rightNext;
    Mask leftMisplaced = 0;
    Mask rightMisplaced = 0;
    for (;;) {
        while (leftMisplaced == 0 && leftNext < split) {
            const auto length =
                static_cast<int>(std::min<std::ptrdiff_t>(BlockLength, split - leftNext));
            leftBlock = leftNext;
            leftMisplaced = ~lessMask(leftBlock, length, pivot) & lowBits(length);
            leftNext += length;
        }
        // Every misplaced value of the left zone is exchanged, so every one of
        // the right zone is too.
        if (leftMisplaced == 0) {
            break;
        }
        // The left zone still holds a misplaced value, so the right zone does
        // too, and this stops before rightNext passes split.
        while (rightMisplaced == 0) {
            const auto length =
                static_cast<int>(std::min<std::ptrdiff_t>(BlockLength, rightNext - split));
            rightNext -= length;
            rightBlock = rightNext;
            rightMisplaced = lessMask(rightBlock, length, pivot);
        }
        exchangeMisplaced(leftBlock, leftMisplaced, rightBlock, rightMisplaced);
    }
    std::swap(*split, *end);
    return static_cast<int>(split - array);
}

// Needs low < high. partition, with the given block length and threshold:
// the scan for short ranges, one mask for a range whose values other than the
// pivot fit one block, the zones beyond that.
template <int BlockLength, int ScanThreshold>
int partitionWith(int* array, int low, int high) {
    // high - low counts the values other than the pivot; unlike the range's
    // length it cannot overflow, even for low 0 and high INT_MAX.
    if (high - low < ScanThreshold - 1) {
        return scanPartition(array, low, high);
    }
    if (high - low <= BlockLength) {
        return oneBlockPartition<BlockLength>(array, low, high);
    }
    return zonePartition<BlockLength>(array, low, high);
}

}  // namespace quicksort_internal

#endif
