#ifndef QUICKSORT_PARTITION_PORTABLE_H
#define QUICKSORT_PARTITION_PORTABLE_H

// partition's compares in plain C++, for any processor. Not installed.

#include "partition_blocks.h"
#include "partition_table.h"

namespace quicksort_internal {

// The compares value by value. Tag keeps each source's instantiations apart
// (see partition_blocks.h); the compilers turn the loops into vector code
// where the target allows.
template <typename Tag>
struct PortableCompares {
    using PathTag = Tag;

    [[gnu::always_inline]] static Mask lessMask(const int* block, int length, int pivot) {
        Mask mask = 0;
#pragma GCC unroll 8
        for (int t = 0; t < length; ++t) {
            mask |= static_cast<Mask>(block[t] < pivot) << t;
        }
        return mask;
    }

    // Sixteen int counters, summed at the end, let the compiler add up
    // sixteen compares at once in vector registers, with no chain of
    // additions between them.
    static int countLess(const int* first, const int* last, int pivot) {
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

    // A window of eight, compared and written back value by value, measured
    // no faster than the range's own values, even in batches.
    static constexpr bool hasWindow = false;

    // Needs 2 <= high - low + 1 <= tableLength. Copies the range aside, then
    // writes back each value where the table says the scan leaves it.
    [[gnu::always_inline]] static int tablePartition(int* array, int low, int high) {
        const int length = high - low + 1;
        int* const range = array + low;
        int values[tableLength];
#pragma GCC unroll 8
        for (int t = 0; t < length; ++t) {
            values[t] = range[t];
        }
        const auto less = static_cast<unsigned>(lessMask(values, length - 1, array[high]));
        const std::uint32_t permutation = scanTable[tableIndex(length, less)];
#pragma GCC unroll 8
        for (int t = 0; t < length; ++t) {
            range[t] = values[laneOf(permutation, t)];
        }
        return low + bitCount<PortableCompares>(less);
    }
};

}  // namespace quicksort_internal

#endif
