// Proves that partition's fast path computes exactly the scan's result: the
// same arrangement and the same index, not merely a valid partition.

#include "partition_internal.h"
#include "quicksort.h"
#include "scan_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

using quicksort_internal::partitionWith;

using Partition = int (*)(int* array, int low, int high);

struct Variant {
    const char* name;
    Partition partition;
};

void PrintTo(const Variant& variant, std::ostream* os) { *os << variant.name; }

// Short blocks and no threshold send arrays of a few values through block
// refills, a zone running out first and empty zones; the odd block length
// with a threshold also crosses from the scan to the blocks.
const Variant variants[] = {
    {"Blocks4", partitionWith<4, 0>},
    {"Blocks3Scan5", partitionWith<3, 5>},
    {"Blocks1", partitionWith<1, 0>},
    {"Shipped", partition},
};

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
TEST_P(PartitionModelTest, MatchesModelOnEveryShortArray) {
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
TEST_P(PartitionModelTest, MatchesModelOnRandomRangesInsideGuards) {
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

INSTANTIATE_TEST_SUITE_P(Variants, PartitionModelTest, testing::ValuesIn(variants),
                         [](const testing::TestParamInfo<Variant>& info) {
                             return std::string(info.param.name);
                         });

// A full block's mask, however it is computed, has bit t set exactly where
// value t is less than the pivot, signed, extremes included.
TEST(LessMask, FullBlockMatchesValueByValueCompare) {
    using quicksort_internal::lessMask;
    using quicksort_internal::Mask;
    using quicksort_internal::maskBits;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> small(-2, 2);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> block(maskBits);
        for (int& v : block) {
            v = round % 2 == 0 ? any(rng) : small(rng);
        }
        block[round % maskBits] = round % 3 == 0 ? INT_MIN : INT_MAX;
        for (const int pivot : {block[round % maskBits], block[0], 0, INT_MIN, INT_MAX}) {
            Mask expected = 0;
            for (int t = 0; t < maskBits; ++t) {
                expected |= static_cast<Mask>(block[t] < pivot) << t;
            }
            ASSERT_EQ(lessMask(block.data(), maskBits, pivot), expected) << "pivot " << pivot;
        }
    }
}

}  // namespace
