// Which path quickSort and partition take: the widest the processor runs,
// read from its features, so that no processor runs a path it lacks and
// none is left on a narrower one.

#include "partition_paths.h"
#include "quicksort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using quicksort_internal::pathFor;
using quicksort_internal::ProcessorFeatures;

// The flags the kernel lists for the first processor, empty where there is
// no /proc/cpuinfo.
std::set<std::string> cpuFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("flags", 0) == 0) {
            std::istringstream words(line.substr(line.find(':') + 1));
            std::set<std::string> flags;
            for (std::string flag; words >> flag;) {
                flags.insert(flag);
            }
            return flags;
        }
    }
    return {};
}

TEST(PathChoice, TakesTheWidestPathTheFeaturesAllow) {
#ifdef QUICKSORT_HAVE_SSE2
    const std::string narrow = "Sse2";
#else
    const std::string narrow = "Portable";
#endif
#ifdef QUICKSORT_HAVE_AVX2
    const std::string wide = "Avx2";
#else
    const std::string wide = narrow;
#endif
#ifdef QUICKSORT_HAVE_AVX512
    const std::string widest = "Avx512";
#else
    const std::string widest = wide;
#endif
    EXPECT_EQ(pathFor(ProcessorFeatures{false, false}).name, narrow);
    EXPECT_EQ(pathFor(ProcessorFeatures{true, false}).name, wide);
    EXPECT_EQ(pathFor(ProcessorFeatures{true, true}).name, widest);
}

TEST(PathChoice, ReadsTheFeaturesOffTheProcessor) {
    const std::set<std::string> flags = cpuFlags();
    if (flags.empty()) {
        GTEST_SKIP() << "no processor flags in /proc/cpuinfo";
    }
    const bool avx2 = flags.contains("avx2") && flags.contains("bmi1") && flags.contains("bmi2") &&
                      flags.contains("popcnt");
    EXPECT_EQ(quicksort_internal::processorFeatures().avx2, avx2);
    // The kernel lists avx512f only where it saves the registers too.
    EXPECT_EQ(quicksort_internal::processorFeatures().avx512, avx2 && flags.contains("avx512f"));
}

// The AVX-512 path's tests run where the processor has it; elsewhere they
// are left out, and this says so.
TEST(PathChoice, TestsTheAvx512PathWhereTheProcessorHasIt) {
#ifdef QUICKSORT_HAVE_AVX512
    if (!quicksort_internal::processorFeatures().avx512) {
        GTEST_SKIP() << "this processor has no AVX-512F: the Avx512 path's tests are left out";
    }
    const auto paths = runnablePartitionPaths();
    EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [](const PartitionPath& path) {
        return path.name == std::string("Avx512");
    }));
#else
    GTEST_SKIP() << "built without the AVX-512 path (QUICKSORT_AVX512 off, or not x86-64)";
#endif
}

// quickSort and partition take the widest of the paths this processor runs,
// as the tests list them.
TEST(PathChoice, ShipsTheWidestRunnablePath) {
    const PartitionPath widest = runnablePartitionPaths().back();
    const quicksort_internal::Path& chosen = quicksort_internal::chosenPath();
    EXPECT_EQ(chosen.name, std::string(widest.name));
    EXPECT_EQ(chosen.sort, widest.sort);
}

}  // namespace
