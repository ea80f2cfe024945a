// The AVX-512 path's variants: the vector pass up to the shipped limit, and
// up to limits that short arrays cross. CMake compiles this file as it
// compiles the library's partition_avx512.cpp; the tests call it only where
// the processor and the system have AVX-512F.

#include "partition_avx512.h"
#include "partition_variants.h"

namespace quicksort_internal {

namespace {

// A type of this file's own (see partition_blocks.h).
struct Avx512VariantsTag {};

template <int Limit>
using Vector = VectorInSort<Avx512VariantsTag, Limit>;

template <int Limit>
void observedVectorSort(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<Vector<Limit>>(array, low, high, observer);
}

template <int Limit>
void observedBatchedVectorSort(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<Vector<Limit>, SortObserver,
                  Batch<Vector<Limit>, SortObserver, blockLength, tableLength>>(array, low, high,
                                                                                observer);
}

template <int Limit>
constexpr PartitionVariant vectorVariant(const char* name) {
    return {name, vectorPartitionWith<Avx512VariantsTag, Limit>, observedVectorSort<Limit>,
            observedBatchedVectorSort<Limit>};
}

}  // namespace

std::span<const PartitionVariant> avx512Variants() {
    // Up to 100 values a range crosses from the vector pass to the blocks;
    // 66 leaves the vector pass only the ranges of 65 and 66 values.
    static constexpr std::array<PartitionVariant, 3> variants = {{
        {"Shipped", partitionAvx512, observedQuickSortAvx512,
         observedBatchedVectorSort<vectorLimit>},
        vectorVariant<100>("Vector100"),
        vectorVariant<66>("Vector66"),
    }};
    return variants;
}

}  // namespace quicksort_internal
