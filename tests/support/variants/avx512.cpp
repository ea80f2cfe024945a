// The AVX-512 path's variants: the vector pass in rounds as shipped, and in
// rounds of one and two vectors' values, which short arrays cross many times.
// CMake compiles this file as it compiles the library's partition_avx512.cpp;
// the tests call it only where the processor and the system have AVX-512F.

#include "partition_avx512.h"
#include "partition_variants.h"

namespace quicksort_internal {

namespace {

// Types of this file's own (see partition_blocks.h).
struct Avx512VariantsTag {};
struct Avx512CountedTag : CountsPasses {};

template <int RoundValues, typename Tag = Avx512VariantsTag>
using Vector = VectorInSort<Tag, RoundValues>;

template <int RoundValues, typename Tag = Avx512VariantsTag>
void observedVectorSort(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<Vector<RoundValues, Tag>>(array, low, high, observer);
}

template <int RoundValues, typename Tag = Avx512VariantsTag>
void observedBatchedVectorSort(int* array, int low, int high, SortObserver& observer) {
    using Partitioner = Vector<RoundValues, Tag>;
    quickSortWith<Partitioner, SortObserver,
                  Batch<Partitioner, SortObserver, blockLength, tableLength>>(array, low, high,
                                                                              observer);
}

template <int RoundValues, typename Tag = Avx512VariantsTag>
constexpr PartitionVariant vectorVariant(const char* name) {
    return {name, vectorPartitionWith<Tag, RoundValues>, observedVectorSort<RoundValues, Tag>,
            observedBatchedVectorSort<RoundValues, Tag>};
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

PartitionVariant avx512Counted() { return vectorVariant<roundValues, Avx512CountedTag>("Counted"); }

VectorRounds avx512Rounds() { return {roundValues, vectorLanes}; }

}  // namespace quicksort_internal
