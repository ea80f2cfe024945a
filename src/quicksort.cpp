#include "quicksort.h"

#include "partition_internal.h"

#include <vector>

namespace {

// One instruction set's quickSort and partition.
struct Path {
    void (*sort)(int* array, int low, int high);
    int (*partition)(int* array, int low, int high);
};

// The path of the widest compares this processor has, of those the build
// holds. The result is the same for every one; only the speed differs.
Path widestPath() {
    using namespace quicksort_internal;
#ifdef QUICKSORT_HAVE_AVX2
    if (avx2Supported()) {
        return {quickSortAvx2, partitionAvx2};
    }
#endif
#ifdef QUICKSORT_HAVE_SSE2
    return {quickSortSse2, partitionSse2};
#else
    return {quickSortPortable, partitionPortable};
#endif
}

// Chosen once, at the first call.
const Path& chosenPath() {
    static const Path chosen = widestPath();
    return chosen;
}

}  // namespace

#ifdef QUICKSORT_HAVE_AVX2
bool quicksort_internal::avx2Supported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}
#endif

std::span<const quicksort_internal::PartitionPath> quicksort_internal::runnablePartitionPaths() {
    static const std::vector<PartitionPath> paths = [] {
        std::vector<PartitionPath> runnable = {{"Portable", portableVariants()}};
#ifdef QUICKSORT_HAVE_SSE2
        runnable.push_back({"Sse2", sse2Variants()});
#endif
#ifdef QUICKSORT_HAVE_AVX2
        if (avx2Supported()) {
            runnable.push_back({"Avx2", avx2Variants()});
        }
#endif
        return runnable;
    }();
    return paths;
}

void qs(int* array, int low, int high) { quickSort(array, low, high); }

void quickSort(int* array, int low, int high) { chosenPath().sort(array, low, high); }

int partition(int* array, int low, int high) { return chosenPath().partition(array, low, high); }
