#ifndef QUICKSORT_PATH_DISPATCH_H
#define QUICKSORT_PATH_DISPATCH_H

// partition's entry points for each instruction set the build has, which
// quicksort.cpp chooses from once, and quickSort's loop with each, observed.
// Not installed: partition in quicksort.h is the interface. The tests build
// variants of each path with lowered block and table lengths of their own
// (tests/support/partition_variants.h).

#include "partition_blocks.h"
#include "partition_table.h"
#include "sort_internal.h"

namespace quicksort_internal {

// The batch of short ranges for partitionInSort: those of less than a block
// besides the pivot, which take one block's window or the table.
template <typename Isa, int BlockLength, int TableLength, typename Observer>
using BatchOf = Batch<InSort<Isa, BlockLength, TableLength>, Observer, BlockLength, TableLength>;

// quickSort as shipped on a path: no observer, short ranges in batches.
template <typename Isa, int BlockLength, int TableLength>
void batchedSortWith(int* array, int low, int high) {
    NoObserver nothing;
    quickSortWith<InSort<Isa, BlockLength, TableLength>, NoObserver,
                  BatchOf<Isa, BlockLength, TableLength, NoObserver>>(array, low, high, nothing);
}

// Each path's partition, and quickSort with it. Plain C++: every build has
// it.
int partitionPortable(int* array, int low, int high);
void quickSortPortable(int* array, int low, int high);
void observedQuickSortPortable(int* array, int low, int high, SortObserver& observer);

#ifdef QUICKSORT_HAVE_SSE2
int partitionSse2(int* array, int low, int high);
void quickSortSse2(int* array, int low, int high);
void observedQuickSortSse2(int* array, int low, int high, SortObserver& observer);
#endif

#ifdef QUICKSORT_HAVE_AVX2
// Only for a processor whose features have avx2.
int partitionAvx2(int* array, int low, int high);
void quickSortAvx2(int* array, int low, int high);
void observedQuickSortAvx2(int* array, int low, int high, SortObserver& observer);
#endif

#ifdef QUICKSORT_HAVE_AVX512
// Only for a processor, and a system, whose features have avx512.
int partitionAvx512(int* array, int low, int high);
void quickSortAvx512(int* array, int low, int high);
void observedQuickSortAvx512(int* array, int low, int high, SortObserver& observer);
#endif

// What a processor offers that the paths beyond SSE2 need.
struct ProcessorFeatures {
    bool avx2 = false;    // AVX2 with BMI1, BMI2 and POPCNT, which its path uses too
    bool avx512 = false;  // AVX-512F as well, with the system saving its registers
};

// This processor's features.
ProcessorFeatures processorFeatures();

// One instruction set's quickSort and partition, and its quickSort observed.
struct Path {
    const char* name;
    void (*sort)(int* array, int low, int high);
    int (*partition)(int* array, int low, int high);
    void (*observedSort)(int* array, int low, int high, SortObserver& observer);
};

// The widest path the build holds that a processor with features can run.
// The result is the same on every path; only the speed differs.
const Path& pathFor(ProcessorFeatures features);

// The path quickSort and partition take: pathFor this processor, chosen at
// the first call.
const Path& chosenPath();

}  // namespace quicksort_internal

#endif
