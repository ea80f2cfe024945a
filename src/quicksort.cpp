#include "quicksort.h"

#include "partition_internal.h"

#include <atomic>

namespace {

// One instruction set's quickSort and partition, and its variants, the
// first of which is the shipped one, observed.
struct Path {
    void (*sort)(int* array, int low, int high);
    int (*partition)(int* array, int low, int high);
    std::span<const quicksort_internal::PartitionVariant> (*variants)();
};

// The paths the build holds, narrowest first.
constexpr Path paths[] = {
    {quicksort_internal::quickSortPortable, quicksort_internal::partitionPortable,
     quicksort_internal::portableVariants},
#ifdef QUICKSORT_HAVE_SSE2
    {quicksort_internal::quickSortSse2, quicksort_internal::partitionSse2,
     quicksort_internal::sse2Variants},
#endif
#ifdef QUICKSORT_HAVE_AVX2
    {quicksort_internal::quickSortAvx2, quicksort_internal::partitionAvx2,
     quicksort_internal::avx2Variants},
#endif
};

constexpr int pathCount = sizeof paths / sizeof paths[0];

// The widest path this processor can run. The result is the same for every
// one; only the speed differs.
int widestPath() {
#ifdef QUICKSORT_HAVE_AVX2
    return quicksort_internal::avx2Supported() ? pathCount - 1 : pathCount - 2;
#else
    return pathCount - 1;
#endif
}

// Chosen at the first call. A plain atomic rather than a static local, whose
// guard would need the C++ runtime library in every program that sorts;
// threads that race to choose all store the same choice.
std::atomic<int> chosen{-1};

const Path& chosenPath() {
    int path = chosen.load(std::memory_order_relaxed);
    if (path < 0) {
        path = widestPath();
        chosen.store(path, std::memory_order_relaxed);
    }
    return paths[path];
}

}  // namespace

#ifdef QUICKSORT_HAVE_AVX2
bool quicksort_internal::avx2Supported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}
#endif

void qs(int* array, int low, int high) { quickSort(array, low, high); }

void quickSort(int* array, int low, int high) { chosenPath().sort(array, low, high); }

int partition(int* array, int low, int high) { return chosenPath().partition(array, low, high); }

void quicksort_internal::observedQuickSort(int* array, int low, int high, SortObserver& observer) {
    chosenPath().variants().front().sort(array, low, high, observer);
}
