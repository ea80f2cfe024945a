#ifndef QUICKSORT_PARTITION_TABLE_H
#define QUICKSORT_PARTITION_TABLE_H

// Short ranges by table. Not installed. Which of a range's values are less
// than its pivot is all the scan looks at: it compares every value with the
// pivot and nothing else, and a value equal to the pivot goes where a greater
// one would. So for each length and each pattern of less-than bits, the scan
// moves the values in one fixed way, and a table built by running the scan
// itself at compile time holds that permutation.

#include "partition_scan.h"

#include <array>
#include <bit>
#include <cstdint>

namespace quicksort_internal {

// Ranges of up to this many values, the pivot included, go by the table.
constexpr int tableLength = 8;

// Bits per lane of a packed permutation: enough for an index below 8.
constexpr int laneBits = 3;

// Where a range of length values (2 to tableLength) sits in the table: one
// entry for each pattern of the length - 1 values other than the pivot, bit
// t set where value t is less than the pivot. The lengths' blocks of
// 2^(length - 1) entries follow one another from entry 2 up.
constexpr unsigned tableIndex(int length, unsigned less) { return (1U << (length - 1)) | less; }

// Values given to the scan in place of a range of length values whose
// less-than pattern is less: each stands for its kind and carries its index,
// index t for a value less than the pivot, notLessBase + t for one not less,
// and pivotValue for the pivot itself.
constexpr int pivotValue = 8;
constexpr int notLessBase = 16;

constexpr void standIns(int length, unsigned less, int (&values)[tableLength]) {
    for (int t = 0; t + 1 < length; ++t) {
        values[t] = ((less >> t) & 1U) != 0 ? t : notLessBase + t;
    }
    values[length - 1] = pivotValue;
}

// The permutation the scan makes of such a range, packed laneBits a lane:
// lane t holds the index, in the range, of the value the scan leaves at t.
// The lanes past the range, up to tableLength, hold their own index, so a
// window of tableLength values that starts with the range can be permuted
// whole, the values after the range staying where they are.
constexpr std::uint32_t scannedPermutation(int length, unsigned less) {
    int values[tableLength] = {};
    standIns(length, less, values);
    scanPartition(values, 0, length - 1);
    std::uint32_t packed = 0;
    for (int t = 0; t < tableLength; ++t) {
        const int v = values[t];
        const int from = t >= length       ? t
                         : v < pivotValue  ? v
                         : v == pivotValue ? length - 1
                                           : v - notLessBase;
        packed |= static_cast<std::uint32_t>(from) << (laneBits * t);
    }
    return packed;
}

// Lane t of a packed permutation: the index, in the range, of the value the
// scan leaves at t.
constexpr unsigned laneOf(std::uint32_t packed, int t) {
    return (packed >> (laneBits * t)) & ((1U << laneBits) - 1U);
}

// Whether, for every length and pattern, the scan returns the number of
// values less than the pivot, which the table path returns in its place.
constexpr bool scanReturnsCount() {
    for (int length = 2; length <= tableLength; ++length) {
        for (unsigned less = 0; less < (1U << (length - 1)); ++less) {
            int values[tableLength] = {};
            standIns(length, less, values);
            if (scanPartition(values, 0, length - 1) != std::popcount(less)) {
                return false;
            }
        }
    }
    return true;
}

static_assert(scanReturnsCount(), "the table path's index must be the scan's");

constexpr std::array<std::uint32_t, 1U << tableLength> buildTable() {
    std::array<std::uint32_t, 1U << tableLength> table{};
    for (int length = 2; length <= tableLength; ++length) {
        for (unsigned less = 0; less < (1U << (length - 1)); ++less) {
            table[tableIndex(length, less)] = scannedPermutation(length, less);
        }
    }
    return table;
}

// 1 KB: 256 entries of 4 bytes, of which entries 0 and 1 are unused.
inline constexpr std::array<std::uint32_t, 1U << tableLength> scanTable = buildTable();

}  // namespace quicksort_internal

#endif
