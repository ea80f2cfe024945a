#include "quicksort.h"
#include "small_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct SortEntry {
    const char* name;
    void (*sort)(int*, int, int);
};

void PrintTo(const SortEntry& entry, std::ostream* os) { *os << entry.name; }

class SortTest : public testing::TestWithParam<SortEntry> {};

// Sizes around the small cases and past them; spreads from heavy duplication
// to the whole int range.
TEST_P(SortTest, MatchesStdSortOnRandomRanges) {
    const auto sort = GetParam().sort;
    std::mt19937 rng(12345);
    for (int spread : {1, 16, 10000, INT_MAX}) {
        std::uniform_int_distribution<int> value(spread == INT_MAX ? INT_MIN : -spread, spread);
        for (int n : {1, 2, 3, 4, 5, 7, 8, 16, 33, 100, 1000, 10007}) {
            std::vector<int> values(n);
            std::generate(values.begin(), values.end(), [&] { return value(rng); });
            std::vector<int> expected = values;
            std::sort(expected.begin(), expected.end());

            sort(values.data(), 0, n - 1);

            ASSERT_EQ(values, expected) << "n = " << n << ", spread = " << spread;
        }
    }
}

TEST_P(SortTest, SortsSubrangeAndLeavesNeighboursAlone) {
    const auto sort = GetParam().sort;
    std::vector<int> values = {9, -9, 5, 3, 8, 1, 9, 2, -9, 9};
    sort(values.data(), 2, 7);
    EXPECT_EQ(values, (std::vector<int>{9, -9, 1, 2, 3, 5, 8, 9, -9, 9}));
}

// A null array proves that no element is read.
TEST_P(SortTest, RangeOfAtMostOneElementIsNotTouched) {
    const auto sort = GetParam().sort;
    sort(nullptr, 5, 5);
    sort(nullptr, 7, 2);
    sort(nullptr, 0, -1);
}

INSTANTIATE_TEST_SUITE_P(Entries, SortTest,
                         testing::Values(SortEntry{"qs", &qs}, SortEntry{"quickSort", &quickSort}),
                         [](const testing::TestParamInfo<SortEntry>& info) {
                             return info.param.name;
                         });

// On these shapes every partition leaves the pivot at one end of its range.
// Recursing into both parts in turn would nest about n calls deep and
// overflow a 256 KiB stack; the sort has to keep the depth logarithmic.
TEST(SortDepth, DegenerateShapesSortOnSmallStack) {
    constexpr int n = 30000;
    constexpr std::size_t smallStack = std::size_t{256} * 1024;
    std::vector<int> ascending(n);
    std::iota(ascending.begin(), ascending.end(), -n / 2);
    std::vector<int> descending(ascending.rbegin(), ascending.rend());
    std::vector<int> allEqual(n, 42);

    for (const std::vector<int>* shape : {&ascending, &descending, &allEqual}) {
        std::vector<int> values = *shape;
        auto sortAll = [&values] { qs(values.data(), 0, n - 1); };
        runOnStackOf(smallStack, sortAll);
        EXPECT_EQ(values, shape == &allEqual ? allEqual : ascending);
    }
}

}  // namespace
