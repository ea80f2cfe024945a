#include "quicksort.h"

#include "partition_internal.h"
#include "sort_internal.h"

void qs(int* array, int low, int high) { quickSort(array, low, high); }

void quickSort(int* array, int low, int high) {
    quicksort_internal::NoObserver nothing;
    quicksort_internal::quickSortWith(array, low, high, nothing);
}

int partition(int* array, int low, int high) {
    using namespace quicksort_internal;
    return partitionWith<blockLength, scanThreshold>(array, low, high);
}
