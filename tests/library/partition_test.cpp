#include "quicksort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

struct PartitionCase {
    std::string name;
    std::vector<int> input;
    int low;
    int high;
    std::vector<int> expected;
    int expectedIndex;
};

void PrintTo(const PartitionCase& c, std::ostream* os) { *os << c.name; }

class PartitionTest : public testing::TestWithParam<PartitionCase> {};

TEST_P(PartitionTest, ArrangesAndReturns) {
    const PartitionCase& c = GetParam();
    std::vector<int> values = c.input;
    EXPECT_EQ(partition(values.data(), c.low, c.high), c.expectedIndex);
    EXPECT_EQ(values, c.expected);
}

// The guards around the subrange case would be moved by a scan that left
// the range: 100 is above the pivot, -100 below it. The cases are laid out by
// hand, one a line: name, input, low, high, expected arrangement and index.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PartitionTest,
    testing::Values(
        PartitionCase{"Mixed", {3, 7, 1, 9, 4}, 0, 4, {3, 1, 4, 9, 7}, 2},
        PartitionCase{"EqualsGoRight", {4, 4, 1, 4, 2, 4}, 0, 5, {2, 1, 4, 4, 4, 4}, 2},
        PartitionCase{"TwoDescending", {5, 2}, 0, 1, {2, 5}, 0},
        PartitionCase{"TwoAscending", {2, 5}, 0, 1, {2, 5}, 1},
        PartitionCase{"AllEqualReturnsLow", {7, 7, 7, 7, 7}, 0, 4, {7, 7, 7, 7, 7}, 0},
        PartitionCase{"AscendingReturnsHigh", {1, 2, 3, 4, 5}, 0, 4, {1, 2, 3, 4, 5}, 4},
        PartitionCase{"Descending", {5, 4, 3, 2, 1}, 0, 4, {1, 4, 3, 2, 5}, 0},
        PartitionCase{"NegativesAndLimits",
                      {INT_MAX, -5, INT_MIN, 0, -1}, 0, 4,
                      {INT_MIN, -5, -1, 0, INT_MAX}, 2},
        PartitionCase{"SubrangeLeavesGuards",
                      {100, 100, 3, 7, 1, 9, 4, -100, -100}, 2, 6,
                      {100, 100, 3, 1, 4, 9, 7, -100, -100}, 4},
        PartitionCase{"AllEqualSubrange", {1, 7, 7, 7, 9}, 1, 3, {1, 7, 7, 7, 9}, 1},
        PartitionCase{"AscendingSubrange", {9, 1, 2, 3, 0}, 1, 3, {9, 1, 2, 3, 0}, 3}),
    [](const testing::TestParamInfo<PartitionCase>& info) { return info.param.name; });
// clang-format on

// Checks the contract on random data: the pivot lands at the returned index,
// smaller values before it, the rest after it, and nothing is lost.
TEST(PartitionProperty, HoldsOnRandomRanges) {
    std::mt19937 rng(20261220);
    for (int spread : {2, 10, 1000}) {
        std::uniform_int_distribution<int> value(-spread, spread);
        for (int n = 2; n <= 64; ++n) {
            std::vector<int> values(n);
            std::generate(values.begin(), values.end(), [&] { return value(rng); });
            const std::vector<int> input = values;
            const int pivot = values.back();

            const int p = partition(values.data(), 0, n - 1);

            ASSERT_GE(p, 0);
            ASSERT_LT(p, n);
            EXPECT_EQ(values[p], pivot);
            EXPECT_TRUE(
                std::all_of(values.begin(), values.begin() + p, [&](int v) { return v < pivot; }));
            EXPECT_TRUE(
                std::all_of(values.begin() + p, values.end(), [&](int v) { return v >= pivot; }));
            EXPECT_TRUE(std::is_permutation(values.begin(), values.end(), input.begin()));
        }
    }
}

}  // namespace
