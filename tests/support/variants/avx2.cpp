// The AVX2 path's variants. CMake compiles this file as it compiles the
// library's partition_avx2.cpp; the tests call it only where the processor
// has AVX2.

#include "partition_avx2.h"
#include "partition_variants.h"

namespace quicksort_internal {

namespace {

// Types of this file's own (see partition_blocks.h).
struct Avx2VariantsTag {};
using Avx2 = Avx2Compares<Avx2VariantsTag>;
struct Avx2CountedTag : CountsPasses {};
using Avx2Counted = Avx2Compares<Avx2CountedTag>;

}  // namespace

std::span<const PartitionVariant> avx2Variants() {
    static constexpr auto variants =
        variantsOf<Avx2>({"Shipped", partitionAvx2, observedQuickSortAvx2,
                          observedBatchedSortWith<Avx2, blockLength, tableLength>});
    return variants;
}

PartitionVariant avx2Counted() { return variant<Avx2Counted, blockLength, tableLength>("Counted"); }

}  // namespace quicksort_internal
