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

// Ranges of fewer values than this are partitioned by the scan, which is
// faster there than counting the range first and then pairing values.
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

// The number of values in [first, last) less than pivot. An int count, not
// std::count_if's ptrdiff_t, lets the compiler sum four compares at once.
inline int countLess(const int* first, const int* last, int pivot) {
    int count = 0;
    for (; first != last; ++first) {
        count += *first < pivot ? 1 : 0;
    }
    return count;
}

// The lowest count bits set; count is 0 to maskBits.
constexpr Mask lowBits(int count) { return count == maskBits ? ~Mask{0} : (Mask{1} << count) - 1; }

// Bit t is set where block[t] < pivot, for t below length (0 to maskBits).
inline Mask lessMask(const int* block, int length, int pivot) {
    Mask mask = 0;
    int t = 0;
#ifdef QUICKSORT_USE_SSE2
    // Four values at a time: one compare, and movemask reads off the four
    // results' sign bits in order.
    const __m128i pivots = _mm_set1_epi32(pivot);
    for (; t + 4 <= length; t += 4) {
        const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + t));
        const __m128 less = _mm_castsi128_ps(_mm_cmplt_epi32(values, pivots));
        mask |= Mask{static_cast<unsigned>(_mm_movemask_ps(less))} << t;
    }
#endif
    for (; t < length; ++t) {
        mask |= static_cast<Mask>(block[t] < pivot) << t;
    }
    return mask;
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
    int* const split = array + low + countLess(array + low, end, pivot);

    int* leftNext = array + low;  // the left zone's first value not yet read
    int* rightNext = end;         // one past the right zone's last value not yet read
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
    if (high - low + 1 < ScanThreshold) {
        return scanPartition(array, low, high);
    }
    if (high - low <= BlockLength) {
        return oneBlockPartition<BlockLength>(array, low, high);
    }
    return zonePartition<BlockLength>(array, low, high);
}

}  // namespace quicksort_internal

#endif
