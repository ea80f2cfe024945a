// partition with the compares of AVX-512. CMake compiles this file alone for
// AVX-512F, AVX2, BMI1, BMI2 and POPCNT; quicksort.cpp calls it only where
// the processor has them.

#include "partition_avx512.h"
#include "partition_internal.h"

namespace quicksort_internal {

namespace {

// A type of this file's own, so that every function instantiated for it
// belongs to this file alone (see partition_blocks.h).
struct Avx512Tag {};
using Avx512 = Avx512Compares<Avx512Tag>;

}  // namespace

int partitionAvx512(int* array, int low, int high) {
    return partitionWith<Avx512, blockLength, tableLength>(array, low, high);
}

void quickSortAvx512(int* array, int low, int high) {
    NoObserver nothing;
    quickSortWith<InSort<Avx512, blockLength, tableLength>>(array, low, high, nothing);
}

std::span<const PartitionVariant> avx512Variants() {
    static constexpr auto variants = variantsOf<Avx512>();
    return variants;
}

}  // namespace quicksort_internal
