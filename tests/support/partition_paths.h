#ifndef QUICKSORT_TESTS_PARTITION_PATHS_H
#define QUICKSORT_TESTS_PARTITION_PATHS_H

// Every path of partition that the build has and this processor can run,
// with its variants, for the tests and the fuzzer.

#include "partition_variants.h"

#include <ostream>
#include <span>
#include <vector>

struct PartitionPath {
    const char* name;
    std::span<const quicksort_internal::PartitionVariant> variants;
    void (*sort)(int* array, int low, int high);   // the path's quickSort, as shipped
    quicksort_internal::PartitionVariant counted;  // the same, counting its passes
};

inline void PrintTo(const PartitionPath& path, std::ostream* os) { *os << path.name; }

inline std::vector<PartitionPath> runnablePartitionPaths() {
    using namespace quicksort_internal;
    std::vector<PartitionPath> paths = {
        {"Portable", portableVariants(), quickSortPortable, portableCounted()}};
#ifdef QUICKSORT_HAVE_SSE2
    paths.push_back({"Sse2", sse2Variants(), quickSortSse2, sse2Counted()});
#endif
#ifdef QUICKSORT_HAVE_AVX2
    if (processorFeatures().avx2) {
        paths.push_back({"Avx2", avx2Variants(), quickSortAvx2, avx2Counted()});
    }
#endif
#ifdef QUICKSORT_HAVE_AVX512
    if (processorFeatures().avx512) {
        paths.push_back({"Avx512", avx512Variants(), quickSortAvx512, avx512Counted()});
    }
#endif
    return paths;
}

#endif
