#include "quicksort.h"

#include "path_dispatch.h"

#include <atomic>

namespace quicksort_internal {

namespace {

// The paths the build holds, narrowest first.
constexpr Path paths[] = {
    {"Portable", quickSortPortable, partitionPortable, observedQuickSortPortable},
#ifdef QUICKSORT_HAVE_SSE2
    {"Sse2", quickSortSse2, partitionSse2, observedQuickSortSse2},
#endif
#ifdef QUICKSORT_HAVE_AVX2
    {"Avx2", quickSortAvx2, partitionAvx2, observedQuickSortAvx2},
#endif
#ifdef QUICKSORT_HAVE_AVX512
    {"Avx512", quickSortAvx512, partitionAvx512, observedQuickSortAvx512},
#endif
};

constexpr int pathCount = sizeof paths / sizeof paths[0];

// Chosen at the first call. A plain atomic rather than a static local, whose
// guard would need the C++ runtime library in every program that sorts;
// threads that race to choose all store the same choice.
std::atomic<const Path*> chosen{nullptr};

}  // namespace

const Path& pathFor(ProcessorFeatures features) {
    // The paths beyond SSE2 come last, AVX-512 after AVX2; SSE2 every x86-64
    // processor has.
#ifdef QUICKSORT_HAVE_AVX512
    if (features.avx512) {
        return paths[pathCount - 1];
    }
    return paths[features.avx2 ? pathCount - 2 : pathCount - 3];
#elif defined(QUICKSORT_HAVE_AVX2)
    return paths[features.avx2 ? pathCount - 1 : pathCount - 2];
#else
    (void)features;
    return paths[pathCount - 1];
#endif
}

ProcessorFeatures processorFeatures() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    // The compiler's runtime counts AVX-512F only where the system saves the
    // registers too (XCR0).
    return {avx2, avx2 && __builtin_cpu_supports("avx512f")};
#else
    return {};
#endif
}

const Path& chosenPath() {
    const Path* path = chosen.load(std::memory_order_relaxed);
    if (path == nullptr) {
        path = &pathFor(processorFeatures());
        chosen.store(path, std::memory_order_relaxed);
    }
    return *path;
}

}  // namespace quicksort_internal

using quicksort_internal::chosenPath;

void qs(int* array, int low, int high) { quickSort(array, low, high); }

void quickSort(int* array, int low, int high) { chosenPath().sort(array, low, high); }

int partition(int* array, int low, int high) { return chosenPath().partition(array, low, high); }

void quicksort_internal::observedQuickSort(int* array, int low, int high, SortObserver& observer) {
    chosenPath().observedSort(array, low, high, observer);
}
