#ifndef QUICKSORT_PARTITION_INTERNAL_H
#define QUICKSORT_PARTITION_INTERNAL_H

// partition's entry points for each instruction set the build has, which
// quicksort.cpp chooses from once, and their variants with lowered block and
// table lengths, which let the tests reach every path with short arrays. Not
// installed: partition in quicksort.h is the interface.

#include "partition_blocks.h"
#include "partition_table.h"

#include <array>
#include <span>

namespace quicksort_internal {

struct PartitionVariant {
    const char* name;
    int (*partition)(int* array, int low, int high);
};

// Short blocks without the table send arrays of a few values through block
// refills, a side running out first and empty zones; the odd block length
// with a short table also crosses from the table to the blocks.
template <typename Isa>
constexpr std::array<PartitionVariant, 4> variantsOf() {
    return {{
        {"Shipped", partitionWith<Isa, blockLength, tableLength>},
        {"Blocks4", partitionWith<Isa, 4, 0>},
        {"Blocks3Table5", partitionWith<Isa, 3, 5>},
        {"Blocks1", partitionWith<Isa, 1, 0>},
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
// Only for a processor that avx2Supported() says has AVX2, BMI1, BMI2 and
// POPCNT.
int partitionAvx2(int* array, int low, int high);
void quickSortAvx2(int* array, int low, int high);
std::span<const PartitionVariant> avx2Variants();
bool avx2Supported();
#endif

}  // namespace quicksort_internal

#endif
