// Proves that partition's fast path computes exactly the scan's result: the
// same arrangement and the same index, not merely a valid partition.

#include "partition_paths.h"
#include "quicksort.h"
#include "scan_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

using Partition = int (*)(int* array, int low, int high);

struct Variant {
    std::string name;
    Partition partition;
};

void PrintTo(const Variant& variant, std::ostream* os) { *os << variant.name; }

// Every variant of every path this processor runs, and the shipped partition
// as the program calls it.
std::vector<Variant> allVariants() {
    std::vector<Variant> variants = {{"Chosen", partition}};
    for (const auto& path : runnablePartitionPaths()) {
        for (const auto& variant : path.variants) {
            variants.push_back({std::string(path.name) + variant.name, variant.partition});
        }
    }
    return variants;
}

// Partitions array[low..high] of a copy of values with both partition and the
// model, and expects the two arrays and indices to be equal.
void expectSameAsModel(Partition partition, const std::vector<int>& values, int low, int high) {
    std::vector<int> expected = values;
    const int expectedIndex = scanModel(expected.data(), low, high);
    std::vector<int> actual = values;
    const int index = partition(actual.data(), low, high);
    ASSERT_EQ(index, expectedIndex)
        << testing::PrintToString(values) << " [" << low << ", " << high << "]";
    ASSERT_EQ(actual, expected) << testing::PrintToString(values) << " [" << low << ", " << high
                                << "]";
}

class PartitionModelTest : public testing::TestWithParam<Variant> {};

// Every array of each length over the first `alphabet` values, counted up
// like an odometer. Arrays with all values below, equal to or above the
// pivot give c = n - 1 and c = 0.
TEST_P(PartitionModelTest, EveryShortArray) {
    struct Space {
        int maxLength;
        int alphabet;
    };
    for (const Space space : {Space{12, 2}, Space{8, 4}, Space{6, 6}}) {
        for (int n = 2; n <= space.maxLength; ++n) {
            std::vector<int> values(n, 0);
            for (;;) {
                expectSameAsModel(GetParam().partition, values, 0, n - 1);
                if (HasFatalFailure()) {
                    return;
                }
                int digit = 0;
                while (digit < n && ++values[digit] == space.alphabet) {
                    values[digit++] = 0;
                }
                if (digit == n) {
                    break;
                }
            }
        }
    }
}

// Lengths around the threshold and around multiples of the block length, up
// to tens of thousands, inside guards of both extremes that a read or write
// outside the range would move or count.
TEST_P(PartitionModelTest, RandomRangesInGuards) {
    constexpr int guards = 3;
    std::mt19937 rng(7);
    for (const int spread : {1, 2, 16, 10000, INT_MAX}) {
        std::uniform_int_distribution<int> value(spread == INT_MAX ? INT_MIN : 0, spread);
        for (const int n : {2,   3,   4,   5,   31,  32,  33,   63,   64,   65,    127,  128,
                            129, 191, 192, 193, 255, 256, 1000, 4095, 4097, 10000, 40000}) {
            std::vector<int> values(guards, INT_MIN);
            for (int k = 0; k < n; ++k) {
                values.push_back(value(rng));
            }
            values.insert(values.end(), guards, INT_MAX);
            // The last guard before the range and the first after it swap
            // extremes, so each side has one of each.
            values[guards - 1] = INT_MAX;
            values[guards + n] = INT_MIN;
            expectSameAsModel(GetParam().partition, values, guards, guards + n - 1);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, PartitionModelTest, testing::ValuesIn(allVariants()),
                         [](const testing::TestParamInfo<Variant>& info) {
                             return info.param.name;
                         });

// Every pattern of every length the table holds, with values distinct but
// for copies of the pivot, so that the arrangement shows where each value
// went: the table path of each instruction set leaves what the scan leaves.
TEST(ScanTable, EveryPatternMatchesTheScan) {
    using quicksort_internal::tableLength;
    for (const auto& path : runnablePartitionPaths()) {
        const Partition shipped = path.variants.front().partition;
        for (int length = 2; length <= tableLength; ++length) {
            for (unsigned less = 0; less < (1U << (length - 1)); ++less) {
                // Less than the pivot 100: 1 to 7; not less: 100 itself at
                // odd places, above it at even ones.
                std::vector<int> values(length);
                for (int t = 0; t + 1 < length; ++t) {
                    values[t] = ((less >> t) & 1U) != 0 ? 1 + t : (t % 2 == 0 ? 200 + t : 100);
                }
                values[length - 1] = 100;
                expectSameAsModel(shipped, values, 0, length - 1);
                ASSERT_FALSE(HasFatalFailure()) << path.name << ", length " << length;
            }
        }
    }
}

}  // namespace
