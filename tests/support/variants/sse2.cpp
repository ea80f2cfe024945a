// The SSE2 path's variants.

#include "partition_sse2.h"
#include "partition_variants.h"

namespace quicksort_internal {

namespace {

// Types of this file's own (see partition_blocks.h).
struct Sse2VariantsTag {};
using Sse2 = Sse2Compares<Sse2VariantsTag>;
struct Sse2CountedTag : CountsPasses {};
using Sse2Counted = Sse2Compares<Sse2CountedTag>;

}  // namespace

std::span<const PartitionVariant> sse2Variants() {
    static constexpr auto variants =
        variantsOf<Sse2>({"Shipped", partitionSse2, observedQuickSortSse2,
                          observedBatchedSortWith<Sse2, blockLength, tableLength>});
    return variants;
}

PartitionVariant sse2Counted() { return variant<Sse2Counted, blockLength, tableLength>("Counted"); }

}  // namespace quicksort_internal
