// The AVX-512 path's variants: the vector pass in rounds as shipped, and in
// rounds of one and two vectors' values, which short arrays cross many times.
// CMake compiles this file as it compiles the library's partition_avx512.cpp;
// the tests call it only where the processor and the system have AVX-512F.

#include "partition_avx512.h"
#include "partition_variants.h"

namespace quicksort_internal {

namespace {

// A type of this file's own (see partition_blocks.h).
struct Avx512VariantsTag {};

template <int RoundValues>
using Vector = VectorInSort<Avx512VariantsTag, RoundValues>;

template <int RoundValues>
void observedVectorSort(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<Vector<RoundValues>>(array, low, high, observer);
}

template <int RoundValues>
void observedBatchedVectorSort(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<Vector<RoundValues>, SortObserver,
                  Batch<Vector<RoundValues>, SortObserver, blockLength, tableLength>>(
        array, low, high, observer);
}

template <int RoundValues>
constexpr PartitionVariant vectorVariant(const char* name) {
    return {name, vectorPartitionWith<Avx512VariantsTag, RoundValues>,
            observedVectorSort<RoundValues>, observedBatchedVectorSort<RoundValues>};
}

}  // namespace

std::span<const PartitionVariant> avx512Variants() {
    static constexpr std::array<PartitionVariant, 3> variants = {{
        {"Shipped", partitionAvx512, observedQuickSortAvx512,
         observedBatchedVectorSort<roundValues>},
        vectorVariant<2 * vectorLanes>("Rounds32"),
        vectorVariant<vectorLanes>("Rounds16"),
    }};
    return variants;
}

}  // namespace quicksort_internal
