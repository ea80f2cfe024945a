#ifndef QUICKSORT_TESTS_PARTITION_VARIANTS_H
#define QUICKSORT_TESTS_PARTITION_VARIANTS_H

// Each path of partition beside variants of it with lowered block and table
// lengths, which let the tests reach every part of a path with short arrays.
// The variants of a path are built in a file of their own in tests/support/variants,
// compiled as the library compiles that path; the library holds none of
// them.

#include "pass_counts.h"
#include "path_dispatch.h"

#include <array>
#include <span>

namespace quicksort_internal {

// A variant's partition, and quickSort's loop with that variant's partition
// in the sort, observed: in the recursion's order, and with short ranges in
// batches, as quickSort ships it.
struct PartitionVariant {
    const char* name;
    int (*partition)(int* array, int low, int high);
    void (*sort)(int* array, int low, int high, SortObserver& observer);
    void (*batchedSort)(int* array, int low, int high, SortObserver& observer);
};

template <typename Isa, int BlockLength, int TableLength>
void observedSortWith(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<InSort<Isa, BlockLength, TableLength>>(array, low, high, observer);
}

template <typename Isa, int BlockLength, int TableLength>
void observedBatchedSortWith(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<InSort<Isa, BlockLength, TableLength>, SortObserver,
                  BatchOf<Isa, BlockLength, TableLength, SortObserver>>(array, low, high, observer);
}

template <typename Isa, int BlockLength, int TableLength>
constexpr PartitionVariant variant(const char* name) {
    return {name, partitionWith<Isa, BlockLength, TableLength>,
            observedSortWith<Isa, BlockLength, TableLength>,
            observedBatchedSortWith<Isa, BlockLength, TableLength>};
}

// The path as shipped first (the library's own functions, not a copy), then
// its variants. Short blocks without the table send arrays of a few values
// through block refills, a side running out first and empty zones; the odd
// block length with a short table also crosses from the table to the blocks.
// In the sort, the blocks of 4 make ranges of 2 to 4 values take a window of
// one block, and the short table a window of tableLength, near the ends of
// the sort's range too.
template <typename Isa>
constexpr std::array<PartitionVariant, 4> variantsOf(PartitionVariant shipped) {
    return {{
        shipped,
        variant<Isa, 4, 0>("Blocks4"),
        variant<Isa, 3, 5>("Blocks3Table5"),
        variant<Isa, 1, 0>("Blocks1"),
    }};
}

// Each path's variants, and the path once more as shipped with a tag that
// counts its passes (pass_counts.h).
std::span<const PartitionVariant> portableVariants();
PartitionVariant portableCounted();
#ifdef QUICKSORT_HAVE_SSE2
std::span<const PartitionVariant> sse2Variants();
PartitionVariant sse2Counted();
#endif
#ifdef QUICKSORT_HAVE_AVX2
// Only for a processor whose features have avx2.
std::span<const PartitionVariant> avx2Variants();
PartitionVariant avx2Counted();
#endif
#ifdef QUICKSORT_HAVE_AVX512
// Only for a processor, and a system, whose features have avx512.
std::span<const PartitionVariant> avx512Variants();
PartitionVariant avx512Counted();
// The most misplaced values a round of the vector pass takes, and the values
// of a vector.
struct VectorRounds {
    int roundValues;
    int lanes;
};
VectorRounds avx512Rounds();
#endif

}  // namespace quicksort_internal

#endif
