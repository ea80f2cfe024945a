#ifndef QUICKSORT_PARTITION_BLOCKS_H
#define QUICKSORT_PARTITION_BLOCKS_H

// How partition computes the scan's result without the scan's branches. Not
// installed. Everything here is a template over Isa, the compares of one
// instruction set (partition_portable.h, partition_sse2.h,
// partition_avx2.h), and each set's source instantiates it with a type of
// its own: no function compiled for one set can stand in for another's.
//
// The helpers of the hot loops are forced inline: gcc 12 at -O2 leaves some
// of them calls, which made the sort 15% slower than at -O3.
//
// Isa provides, for a pivot:
//   Mask lessMask(const int* block, int length, int pivot): bit t set where
//     block[t] < pivot, for t below length (0 to maskBits);
//   int countLess(const int* first, const int* last, int pivot);
//   int tablePartition(int* array, int low, int high): partition of a range
//     of 2 to tableLength values by the table;
//   bool hasWindow, and where it is true, int windowPartition(int* array,
//     int low, int high): the same on the whole window of tableLength
//     values from array[low], which it may read and rewrite unchanged;
//   PathTag, its Tag, which hears of the passes run (pass_count.h).

#include "partition_table.h"
#include "pass_count.h"

#include <cstdint>

namespace quicksort_internal {

// One bit per value of a block, bit t for the block's value t.
using Mask = std::uint64_t;

constexpr int maskBits = 64;

// Values per block: as many as a Mask has bits.
constexpr int blockLength = maskBits;

// The lowest count bits set; count is 0 to maskBits.
template <typename Isa>
constexpr Mask lowBits(int count) {
    return count == maskBits ? ~Mask{0} : (Mask{1} << count) - 1;
}

// The number of bits set. Where the target has no POPCNT instruction the
// builtin becomes a library call; the same count by halves, quarters and so
// on, in the register, is faster.
template <typename Isa>
[[gnu::always_inline]] inline int bitCount(Mask bits) {
#ifdef __POPCNT__
    return __builtin_popcountll(bits);
#else
    bits -= (bits >> 1) & 0x5555555555555555U;
    bits = (bits & 0x3333333333333333U) + ((bits >> 2) & 0x3333333333333333U);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fU;
    return static_cast<int>((bits * 0x0101010101010101U) >> 56);
#endif
}

template <typename Isa>
void exchange(int& a, int& b) {
    const int value = a;
    a = b;
    b = value;
}

// Needs every bit of mask below length (0 to maskBits). The same bits in the
// opposite order: bit t of the result is bit length - 1 - t of mask. A
// right block's mask is reversed once, so that the pair loop takes the
// rightmost mark as the lowest bit, as it takes the leftmost from the left
// block's mask: each step is then one count of trailing zeros and one
// clearing of the lowest bit on either side.
template <typename Isa>
[[gnu::always_inline]] inline Mask reversed(Mask mask, int length) {
    mask = __builtin_bswap64(mask);
    mask = ((mask >> 4) & 0x0f0f0f0f0f0f0f0fU) | ((mask & 0x0f0f0f0f0f0f0f0fU) << 4);
    mask = ((mask >> 2) & 0x3333333333333333U) | ((mask & 0x3333333333333333U) << 2);
    mask = ((mask >> 1) & 0x5555555555555555U) | ((mask & 0x5555555555555555U) << 1);
    // Length 0 comes only with an empty mask, which any shift leaves empty;
    // the & keeps the shift below maskBits.
    return mask >> ((maskBits - length) & (maskBits - 1));
}

// Exchanges misplaced values in pairs until either mask runs out: the
// leftmost left one (lowest bit t of leftMisplaced, at leftBlock[t]) with the
// rightmost right one (lowest bit t of the reversed rightMisplaced, at
// rightLast[-t]).
template <typename Isa>
[[gnu::always_inline]] inline void exchangeMisplaced(int* leftBlock, Mask& leftMisplaced,
                                                     int* rightLast, Mask& rightMisplaced) {
    while (leftMisplaced != 0 && rightMisplaced != 0) {
        exchange<Isa>(leftBlock[__builtin_ctzll(leftMisplaced)],
                      rightLast[-__builtin_ctzll(rightMisplaced)]);
        leftMisplaced &= leftMisplaced - 1;
        rightMisplaced &= rightMisplaced - 1;
    }
}

// exchangeMisplaced where the two masks hold equally many marks, as the two
// zones of one block's closed form do: one test a pair ends the loop.
template <typename Isa>
[[gnu::always_inline]] inline void exchangeAllMisplaced(int* leftBlock, Mask leftMisplaced,
                                                        int* rightLast, Mask rightMisplaced) {
    while (leftMisplaced != 0) {
        exchange<Isa>(leftBlock[__builtin_ctzll(leftMisplaced)],
                      rightLast[-__builtin_ctzll(rightMisplaced)]);
        leftMisplaced &= leftMisplaced - 1;
        rightMisplaced &= rightMisplaced - 1;
    }
}

// The closed form. With c values less than the pivot in a region [first,
// last), the scan of that region meets at split = first + c. Each exchange
// it makes takes a value not less than the pivot from the left zone [first,
// split) (i only rises, and stops only before split) and a value less than
// the pivot from the right zone [split, last) (j only falls, and stops only
// from split on), and no place is exchanged twice. So the k-th misplaced
// value of the left zone, counted from the left, is exchanged with the k-th
// misplaced value of the right zone, counted from the right, for every k:
// the zones hold equally many. Then the pivot is exchanged with *split.
//
// The closed form of a region of length values (0 to maskBits) at first
// whose values less than the pivot are the set bits of less: one mask marks
// both zones, and its count is c. Returns split.
template <typename Isa>
[[gnu::always_inline]] inline int* oneBlockClosedForm(int* first, int length, Mask less,
                                                      int& pivotSlot) {
    const int count = bitCount<Isa>(less);
    const Mask leftMisplaced = ~less & lowBits<Isa>(count);
    const Mask rightMisplaced = reversed<Isa>(less & ~lowBits<Isa>(count), length);
    exchangeAllMisplaced<Isa>(first, leftMisplaced, first + length - 1, rightMisplaced);
    exchange<Isa>(first[count], pivotSlot);
    return first + count;
}

// Needs first <= last, everything after the region up to the pivot not less
// than it, and the pivot in pivotSlot. Applies the closed form to [first,
// last), a block of BlockLength values at a time, and returns split.
template <typename Isa, int BlockLength>
[[gnu::always_inline]] inline int* closedForm(int* first, int* last, int& pivotSlot) {
    const int pivot = pivotSlot;
    if (last - first <= BlockLength) {
        const int length = static_cast<int>(last - first);
        return oneBlockClosedForm<Isa>(first, length, Isa::lessMask(first, length, pivot),
                                       pivotSlot);
    }
    int* const split = first + Isa::countLess(first, last, pivot);
    int* leftNext = first;  // the left zone's first value not yet read
    int* rightNext = last;  // one past the right zone's last value not yet read
    int* leftBlock = leftNext;
    int* rightLast = nullptr;  // the right block's last value, once one is read
    Mask leftMisplaced = 0;
    Mask rightMisplaced = 0;  // reversed: bit t for rightLast[-t]
    for (;;) {
        while (leftMisplaced == 0 && leftNext < split) {
            const int length =
                split - leftNext < BlockLength ? static_cast<int>(split - leftNext) : BlockLength;
            leftBlock = leftNext;
            leftMisplaced = ~Isa::lessMask(leftBlock, length, pivot) & lowBits<Isa>(length);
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
            const int length =
                rightNext - split < BlockLength ? static_cast<int>(rightNext - split) : BlockLength;
            rightLast = rightNext - 1;
            rightNext -= length;
            rightMisplaced = reversed<Isa>(Isa::lessMask(rightNext, length, pivot), length);
        }
        exchangeMisplaced<Isa>(leftBlock, leftMisplaced, rightLast, rightMisplaced);
    }
    exchange<Isa>(*split, pivotSlot);
    return split;
}

// Needs low < high. One pass from both ends, then the closed form. Blocks of
// BlockLength values are taken from the left end (marking the values not
// less than the pivot, where i would stop) and from the right end (marking
// the values less than it, where j would stop), and the lowest mark of the
// left block is exchanged with the highest of the right block while the two
// blocks do not overlap. Those are the scan's own first exchanges, in its
// order: i meets the left marks from the left, j the right marks from the
// right, and every pair has its left value before its right one. The pass
// stops when a side has no mark left and fewer than a block's values are
// left unread between the two sides: then everything before the lowest
// unexchanged left mark is less than the pivot, everything after the highest
// unexchanged right mark not less, and the scan goes on exactly as the scan
// of the region between, which the closed form finishes.
//
// Out of line wherever it is called: in the sort it takes the ranges of more
// than a block (and the shorter ones whose window would pass the sort's end),
// beside whose reads a call costs little, and inlined it would crowd the
// sort's loop.
template <typename Isa, int BlockLength>
[[gnu::noinline]] int blockPartition(int* array, int low, int high) {
    static_assert(BlockLength >= 1 && BlockLength <= maskBits, "a block's bits must fit a Mask");
    passTaken<Isa>(Pass::blocks);
    int* const end = array + high;
    const int pivot = *end;
    int* unreadFirst = array + low;  // the values not yet read are [unreadFirst, unreadLast)
    int* unreadLast = end;
    int* leftBlock = unreadFirst;
    int* rightLast = nullptr;  // the right block's last value, once one is read
    Mask leftMarks = 0;        // the left block's values not less than the pivot, not yet exchanged
    Mask rightMarks = 0;       // the right block's values less than the pivot, not yet exchanged,
                               // reversed: bit t for rightLast[-t]
    for (;;) {
        // Each side reads blocks while it has no mark, so a run of blocks
        // without one (all of ascending input, or a run of equal values)
        // costs a test a block.
        while (leftMarks == 0 && unreadLast - unreadFirst >= BlockLength) {
            passTaken<Isa>(Pass::blockRead);
            leftBlock = unreadFirst;
            leftMarks = ~Isa::lessMask(leftBlock, BlockLength, pivot) & lowBits<Isa>(BlockLength);
            unreadFirst += BlockLength;
        }
        while (rightMarks == 0 && unreadLast - unreadFirst >= BlockLength) {
            passTaken<Isa>(Pass::blockRead);
            rightLast = unreadLast - 1;
            unreadLast -= BlockLength;
            rightMarks = Isa::lessMask(unreadLast, BlockLength, pivot);
            // A block with nothing less than the pivot needs no reversal.
            if (rightMarks != 0) {
                rightMarks = reversed<Isa>(rightMarks, BlockLength);
            }
        }
        if (leftMarks == 0 || rightMarks == 0) {
            break;
        }
        exchangeMisplaced<Isa>(leftBlock, leftMarks, rightLast, rightMarks);
    }
    int* const first = leftMarks != 0 ? leftBlock + __builtin_ctzll(leftMarks) : unreadFirst;
    int* const last = rightMarks != 0 ? rightLast - __builtin_ctzll(rightMarks) + 1 : unreadLast;
    return static_cast<int>(closedForm<Isa, BlockLength>(first, last, *end) - array);
}

// Needs low < high. partition for the instruction set Isa, with the given
// block length: ranges of up to TableLength values (2 or more) by the table,
// longer ones by blocks. Touches array[low..high] only.
template <typename Isa, int BlockLength, int TableLength>
int partitionWith(int* array, int low, int high) {
    // high - low counts the values other than the pivot; unlike the range's
    // length it cannot overflow, even for low 0 and high INT_MAX.
    if (high - low < TableLength) {
        passTaken<Isa>(Pass::table);
        return Isa::tablePartition(array, low, high);
    }
    return blockPartition<Isa, BlockLength>(array, low, high);
}

// partitionWith as quickSort runs it, in three forms by the range's length:
// where a fixed window from array[low] fits before sortEnd, a short range
// is worked on as that whole window, so its compares and moves need no loop
// or branch on its length; the window's values past high are written back
// as they were. Each needs low < high, and array[low] up to sortEnd
// (excluded) to belong to the sort, which may read any of it and write back
// what it read.

// For 2 to tableLength values: a window of tableLength where the
// instruction set has one (Isa::hasWindow), else the table value by value.
template <typename Isa>
[[gnu::always_inline]] inline int partitionUpToTable(int* array, int low, int high,
                                                     const int* sortEnd) {
    if constexpr (Isa::hasWindow) {
        if (sortEnd - (array + low) >= tableLength) {
            passTaken<Isa>(Pass::window);
            return Isa::windowPartition(array, low, high);
        }
    }
    passTaken<Isa>(Pass::table);
    return Isa::tablePartition(array, low, high);
}

// For fewer than BlockLength values besides the pivot: one whole block's
// compares, the marks from the pivot on cleared, where the block fits; else
// the pass by blocks.
template <typename Isa, int BlockLength>
[[gnu::always_inline]] inline int partitionUnderBlock(int* array, int low, int high,
                                                      const int* sortEnd) {
    int* const first = array + low;
    if (sortEnd - first >= BlockLength) {
        passTaken<Isa>(Pass::oneBlock);
        const int length = high - low;
        const Mask less = Isa::lessMask(first, BlockLength, array[high]) & lowBits<Isa>(length);
        return static_cast<int>(oneBlockClosedForm<Isa>(first, length, less, array[high]) - array);
    }
    return blockPartition<Isa, BlockLength>(array, low, high);
}

// Any range: up to TableLength values as above, then under a block, then
// by blocks.
template <typename Isa, int BlockLength, int TableLength>
[[gnu::always_inline]] inline int partitionInSort(int* array, int low, int high,
                                                  const int* sortEnd) {
    if (high - low < TableLength) {
        return partitionUpToTable<Isa>(array, low, high, sortEnd);
    }
    if (high - low < BlockLength) {
        return partitionUnderBlock<Isa, BlockLength>(array, low, high, sortEnd);
    }
    return blockPartition<Isa, BlockLength>(array, low, high);
}

// partitionInSort, as quickSortWith takes it, and its forms for the short
// ranges a Batch holds, which it calls directly.
template <typename PathIsa, int BlockLength, int TableLength>
struct InSort {
    using Isa = PathIsa;

    [[gnu::always_inline]] static int partition(int* array, int low, int high, const int* sortEnd) {
        return partitionInSort<Isa, BlockLength, TableLength>(array, low, high, sortEnd);
    }
    [[gnu::always_inline]] static int partitionUpToTable(int* array, int low, int high,
                                                         const int* sortEnd) {
        return quicksort_internal::partitionUpToTable<Isa>(array, low, high, sortEnd);
    }
    [[gnu::always_inline]] static int partitionUnderBlock(int* array, int low, int high,
                                                          const int* sortEnd) {
        return quicksort_internal::partitionUnderBlock<Isa, BlockLength>(array, low, high, sortEnd);
    }
};

}  // namespace quicksort_internal

#endif
