#ifndef QUICKSORT_PARTITION_INTERNAL_H
#define QUICKSORT_PARTITION_INTERNAL_H

// partition's entry points for each instruction set the build has, which
// quicksort.cpp chooses from once, and their variants with lowered block and
// table lengths, which let the tests reach every path with short arrays. Not
// installed: partition in quicksort.h is the interface.

#include "partition_blocks.h"
#include "partition_table.h"
#include "sort_internal.h"

#include <array>
#include <span>

namespace quicksort_internal {

// A variant's partition, and quickSort's loop with that variant's partition
// in the sort, observed.
struct PartitionVariant {
    const char* name;
    int (*partition)(int* array, int low, int high);
    void (*sort)(int* array, int low, int high, SortObserver& observer);
};

// partitionInSort, as quickSortWith takes it.
template <typename Isa, int BlockLength, int TableLength>
struct InSort {
    [[gnu::always_inline]] static int partition(int* array, int low, int high, const int* sortEnd) {
        return partitionInSort<Isa, BlockLength, TableLength>(array, low, high, sortEnd);
    }
};

template <typename Isa, int BlockLength, int TableLength>
void observedSortWith(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<InSort<Isa, BlockLength, TableLength>>(array, low, high, observer);
}

template <typename Isa, int BlockLength, int TableLength>
constexpr PartitionVariant variant(const char* name) {
    return {name, partitionWith<Isa, BlockLength, TableLength>,
            observedSortWith<Isa, BlockLength, TableLength>};
}

// Short blocks without the table send arrays of a few values through block
// refills, a side running out first and empty zones; the odd block length
// with a short table also crosses from the table to the blocks. In the sort,
// the blocks of 4 make ranges of 2 to 4 values take a window of one block,
// and the short table a window of tableLength, near the ends of the sort's
// range too.
template <typename Isa>
constexpr std::array<PartitionVariant, 4> variantsOf() {
    return {{
        variant<Isa, blockLength, tableLength>("Shipped"),
        variant<Isa, 4, 0>("Blocks4"),
        variant<Isa, 3, 5>("Blocks3Table5"),
        variant<Isa, 1, 0>("Blocks1"),
    }};
}

// Each path's partition, and quickSort with it. Plain C++: every build has
// it.
int partitionPortable(int* array, int low, int high);
void quickSortPortable(int* array, int low, int high);
std::span<const PartitionVariant> portableVariants();

#ifdef QUICKSORT_HAVE_SSE2
int partitionSse2(int* array, int low, int high);
void quickSortSse2(int* array, int low, int high);
std::span<const PartitionVariant> sse2Variants();
#endif

#ifdef QUICKSORT_HAVE_AVX2
// Only for a processor whose features have avx2.
int partitionAvx2(int* array, int low, int high);
void quickSortAvx2(int* array, int low, int high);
std::span<const PartitionVariant> avx2Variants();
#endif

// What a processor offers that the paths beyond SSE2 need.
struct ProcessorFeatures {
    bool avx2 = false;  // AVX2 with BMI1, BMI2 and POPCNT, which its path uses too
};

// This processor's features.
ProcessorFeatures processorFeatures();

// One instruction set's quickSort and partition, and its variants, the first
// of which is the shipped one, observed.
struct Path {
    const char* name;
    void (*sort)(int* array, int low, int high);
    int (*partition)(int* array, int low, int high);
    std::span<const PartitionVariant> (*variants)();
};

// The widest path the build holds that a processor with features can run.
// The result is the same on every path; only the speed differs.
const Path& pathFor(ProcessorFeatures features);

// The path quickSort and partition take: pathFor this processor, chosen at
// the first call.
const Path& chosenPath();

// quickSort on the path it chose, observed: the loop and the partitions it
// runs, for quicksort-trace.
void observedQuickSort(int* array, int low, int high, SortObserver& observer);

}  // namespace quicksort_internal

#endif
