// The SSE2 path's variants.

#include "partition_sse2.h"
#include "partition_variants.h"

namespace quicksort_internal {

namespace {

// A type of this file's own (see partition_blocks.h).
struct Sse2VariantsTag {};
using Sse2 = Sse2Compares<Sse2VariantsTag>;

}  // namespace

std::span<const PartitionVariant> sse2Variants() {
    static constexpr auto variants =
        variantsOf<Sse2>({"Shipped", partitionSse2, observedQuickSortSse2,
                          observedBatchedSortWith<Sse2, blockLength, tableLength>});
    return variants;
}

}  // namespace quicksort_internal
