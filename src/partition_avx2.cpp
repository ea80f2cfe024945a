// partition with the compares of AVX2. CMake compiles this file alone for
// AVX2, BMI1, BMI2 and POPCNT; quicksort.cpp calls it only where the
// processor has them.

#include "partition_avx2.h"
#include "path_dispatch.h"

namespace quicksort_internal {

namespace {

// A type of this file's own, so that every function instantiated for it
// belongs to this file alone (see partition_blocks.h).
struct Avx2Tag {};
using Avx2 = Avx2Compares<Avx2Tag>;

}  // namespace

int partitionAvx2(int* array, int low, int high) {
    return partitionWith<Avx2, blockLength, tableLength>(array, low, high);
}

void quickSortAvx2(int* array, int low, int high) {
    batchedSortWith<Avx2, blockLength, tableLength>(array, low, high);
}

void observedQuickSortAvx2(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<InSort<Avx2, blockLength, tableLength>>(array, low, high, observer);
}

}  // namespace quicksort_internal
