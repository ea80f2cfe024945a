// The sort and partition need no more than 16 KiB of stack on every path,
// whatever the input, and write nothing below the stack they are given,
// where another thread's stack may lie.

#include "certification_inputs.h"
#include "partition_paths.h"
#include "quicksort.h"
#include "small_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

namespace {

// The stack the library's documentation promises its callers.
constexpr std::size_t promisedStack = std::size_t{16} * 1024;

// A build without optimisation, or with AddressSanitizer's padding around
// each local array, makes every frame larger than the library's own: there
// the thread gets four times the stack, and what the tests still check is
// that nothing outside it is written.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr std::size_t threadStack = 4 * promisedStack;
#else
constexpr std::size_t threadStack = promisedStack;
#endif

// More than the 87 KB frame an earlier sort took on the AVX-512 path.
constexpr std::size_t neighbourStack = std::size_t{128} * 1024;

std::vector<int> randomValues(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> values(static_cast<std::size_t>(n));
    std::generate(values.begin(), values.end(), [&random] { return static_cast<int>(random()); });
    return values;
}

// Bentley and McIlroy's inputs at their sizes around a power of two and at
// a few thousand, and a million random values.
const std::vector<CertificationInput>& stackInputs() {
    static const std::vector<CertificationInput> inputs = [] {
        std::vector<CertificationInput> all;
        for (int n : {100, 1023, 1024, 1025, 4000}) {
            std::vector<CertificationInput> some = certificationInputs(n);
            all.insert(all.end(), some.begin(), some.end());
        }
        all.push_back({"random n=1000000", randomValues(1000000, 7)});
        return all;
    }();
    return inputs;
}

// Sorts a copy of every input with sort and partitions another with
// partition on a thread of threadStack bytes as the C library makes it,
// whose guard page faults if the two need more; the copies sort as
// std::sort sorts them.
TEST(StackBound, EveryPathSortsTheCertificationInputsOnASmallStack) {
    const std::vector<CertificationInput>& inputs = stackInputs();
    for (const PartitionPath& path : runnablePartitionPaths()) {
        std::vector<std::vector<int>> sorted;
        std::vector<std::vector<int>> partitioned;
        for (const CertificationInput& input : inputs) {
            sorted.push_back(input.values);
            partitioned.push_back(input.values);
        }
        auto sortAll = [&] {
            for (std::size_t k = 0; k < inputs.size(); ++k) {
                const int high = static_cast<int>(inputs[k].values.size()) - 1;
                path.sort(sorted[k].data(), 0, high);
                path.variants[0].partition(partitioned[k].data(), 0, high);
            }
        };
        runOnStackOf(threadStack, sortAll);
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            std::vector<int> expected = inputs[k].values;
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(sorted[k], expected) << path.name << ", " << inputs[k].name;
        }
    }
}

// qs, and each path's sort and partition, on short and long ranges, with a
// painted neighbour's stack right below the thread's and no guard page
// between: the neighbour's stack is left as it was.
TEST(StackBound, NoSortWritesIntoTheStackBelowItsOwn) {
    struct Entry {
        const char* name;
        void (*sort)(int*, int, int);
        int (*partition)(int*, int, int);
    };
    std::vector<Entry> entries = {{"qs", qs, partition}};
    for (const PartitionPath& path : runnablePartitionPaths()) {
        entries.push_back({path.name, path.sort, path.variants[0].partition});
    }
    for (const Entry& entry : entries) {
        for (int n : {3, 100, 1000000}) {
            std::vector<int> sorted = randomValues(n, 11);
            std::vector<int> partitioned = sorted;
            NeighbouringStacks stacks(threadStack, neighbourStack);
            auto sortBoth = [&] {
                entry.sort(sorted.data(), 0, n - 1);
                entry.partition(partitioned.data(), 0, n - 1);
            };
            stacks.run(sortBoth);
            EXPECT_EQ(stacks.neighbourBytesChanged(), 0U)
                << entry.name << ", n = " << n << ": " << stacks.stackBytesUsed()
                << " bytes of the thread's own stack used";
            EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()))
                << entry.name << ", n = " << n;
        }
    }
}

}  // namespace
