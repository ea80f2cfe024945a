#ifndef QUICKSORT_TESTS_PARTITION_PATHS_H
#define QUICKSORT_TESTS_PARTITION_PATHS_H

// Every path of partition that the build has and this processor can run,
// with its variants, for the tests and the fuzzer.

#include "partition_variants.h"

#include <span>
#include <vector>

struct PartitionPath {
    const char* name;
    std::span<const quicksort_internal::PartitionVariant> variants;
    void (*sort)(int* array, int low, int high);  // the path's quickSort, as shipped
};

inline std::vector<PartitionPath> runnablePartitionPaths() {
    using namespace quicksort_internal;
    std::vector<PartitionPath> paths = {{"Portable", portableVariants(), quickSortPortable}};
#ifdef QUICKSORT_HAVE_SSE2
    paths.push_back({"Sse2", sse2Variants(), quickSortSse2});
#endif
#ifdef QUICKSORT_HAVE_AVX2
    if (processorFeatures().avx2) {
        paths.push_back({"Avx2", avx2Variants(), quickSortAvx2});
    }
#endif
#ifdef QUICKSORT_HAVE_AVX512
    if (processorFeatures().avx512) {
        paths.push_back({"Avx512", avx512Variants(), quickSortAvx512});
    }
#endif
    return paths;
}

#endif
