// The plain C++ path's variants.

#include "partition_portable.h"
#include "partition_variants.h"

namespace quicksort_internal {

namespace {

// Types of this file's own (see partition_blocks.h).
struct PortableVariantsTag {};
using Portable = PortableCompares<PortableVariantsTag>;
struct PortableCountedTag : CountsPasses {};
using PortableCounted = PortableCompares<PortableCountedTag>;

}  // namespace

std::span<const PartitionVariant> portableVariants() {
    // The returned span only points into this array, so it needs static storage to outlive the
    // call.
    static constexpr auto variants =
        variantsOf<Portable>({"Shipped", partitionPortable, observedQuickSortPortable,
                              observedBatchedSortWith<Portable, blockLength, tableLength>});
    return variants;
}

PartitionVariant portableCounted() {
    // Takes the same blockLength and tableLength as the Shipped entry's batched sort, so its
    // counts do not come from the shortened variants.
    return variant<PortableCounted, blockLength, tableLength>("Counted");
}

}  // namespace quicksort_internal
