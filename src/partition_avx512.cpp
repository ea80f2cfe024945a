// partition and quickSort with AVX-512 for long ranges. CMake compiles this file alone for
// AVX-512F, AVX2, BMI1, BMI2 and POPCNT; quicksort.cpp calls it only where
// the processor and the system support them.

#include "partition_avx512.h"
#include "path_dispatch.h"

namespace quicksort_internal {

namespace {

// A type of this file's own (see partition_blocks.h).
struct Avx512Tag {};
using Avx512 = Avx2Compares<Avx512Tag>;
using Vector = VectorInSort<Avx512Tag>;

}  // namespace

int partitionAvx512(int* array, int low, int high) {
    return vectorPartitionWith<Avx512Tag>(array, low, high);
}

void quickSortAvx512(int* array, int low, int high) {
    NoObserver nothing;
    quickSortWith<Vector, NoObserver, Batch<Vector, NoObserver, blockLength, tableLength>>(
        array, low, high, nothing);
}

void observedQuickSortAvx512(int* array, int low, int high, SortObserver& observer) {
    quickSortWith<Vector>(array, low, high, observer);
}

}  // namespace quicksort_internal
