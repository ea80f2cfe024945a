// partition with the compares of plain C++, for any processor.

#include "partition_portable.h"
#include "path_dispatch.h"

namespace quicksort_internal {

namespace {

// A type of this file's own, so that every function instantiated for it
// belongs to this file alone (see partition_blocks.h).
struct PortableTag {};
using Portable = PortableCompares<PortableTag>;

}  // namespace

int partitionPortable(int* array, int low, int high) {
    return partitionWith<Portable, blockLength, tableLength>(array, low, high);
}

void quickSortPortable(int* array, int low, int high) {
    batchedSortWith<Portable, blockLength, tableLength>(array, low, high);
}

void observedQuickSortPortable(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<InSort<Portable, blockLength, tableLength>>(array, low, high, observer);
}

}  // namespace quicksort_internal
