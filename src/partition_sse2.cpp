// partition with the compares of SSE2, which every x86-64 processor has.

#include "partition_sse2.h"
#include "path_dispatch.h"

namespace quicksort_internal {

namespace {

// A type of this file's own, so that every function instantiated for it
// belongs to this file alone (see partition_blocks.h).
struct Sse2Tag {};
using Sse2 = Sse2Compares<Sse2Tag>;

}  // namespace

int partitionSse2(int* array, int low, int high) {
    return partitionWith<Sse2, blockLength, tableLength>(array, low, high);
}

void quickSortSse2(int* array, int low, int high) {
    batchedSortWith<Sse2, blockLength, tableLength>(array, low, high);
}

void observedQuickSortSse2(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<InSort<Sse2, blockLength, tableLength>>(array, low, high, observer);
}

}  // namespace quicksort_internal
