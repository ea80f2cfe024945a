// Ranges that end at INT_MAX, the greatest index the interface can name: no
// arithmetic on their indices may overflow. The array is a reservation of
// 2^31 ints of which only the pages at its end are ever touched.

#include "quicksort.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int guardCount = 8;
constexpr int guardValue = -7;

class IndexLimitsTest : public testing::Test {
protected:
    static constexpr std::size_t elementCount = std::size_t{INT_MAX} + 1;

    void SetUp() override {
        // MAP_NORESERVE: the 8 GiB are address space only; a page gets
        // memory when it is first written.
        void* const region = mmap(nullptr, elementCount * sizeof(int), PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region == MAP_FAILED) {
            GTEST_SKIP() << "cannot reserve 8 GiB of address space";
        }
        array_ = static_cast<int*>(region);
    }

    void TearDown() override {
        if (array_ != nullptr) {
            munmap(array_, elementCount * sizeof(int));
        }
    }

    // Writes values to array[INT_MAX - n + 1 .. INT_MAX] and guards below
    // them; returns the range's low.
    int place(const std::vector<int>& values) {
        const int low = INT_MAX - static_cast<int>(values.size()) + 1;
        std::fill_n(array_ + low - guardCount, guardCount, guardValue);
        std::copy(values.begin(), values.end(), array_ + low);
        return low;
    }

    std::vector<int> range(int low) const { return {array_ + low, array_ + INT_MAX + 1}; }

    bool guardsIntact(int low) const {
        return std::all_of(array_ + low - guardCount, array_ + low,
                           [](int v) { return v == guardValue; });
    }

    int* array_ = nullptr;
};

// The shapes that send quickSort and partition to their edges: a pivot that
// lands on INT_MAX (ascending, all equal), one that lands on low (descending),
// and random values, at lengths for every path of partition.
std::vector<std::vector<int>> shapes() {
    std::vector<std::vector<int>> result;
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> value(INT_MIN, INT_MAX);
    for (const int n : {2, 3, 65, 66, 3000}) {
        std::vector<int> ascending(n);
        std::iota(ascending.begin(), ascending.end(), -n / 2);
        std::vector<int> random(n);
        std::generate(random.begin(), random.end(), [&] { return value(rng); });
        result.push_back(ascending);
        result.emplace_back(ascending.rbegin(), ascending.rend());
        result.emplace_back(n, 5);
        result.push_back(random);
    }
    return result;
}

TEST_F(IndexLimitsTest, SortsRangesEndingAtIntMax) {
    for (const std::vector<int>& shape : shapes()) {
        const int low = place(shape);
        qs(array_, low, INT_MAX);
        std::vector<int> expected = shape;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(range(low), expected) << "length " << shape.size();
        ASSERT_TRUE(guardsIntact(low)) << "length " << shape.size();
    }
}

TEST_F(IndexLimitsTest, PartitionsRangesEndingAtIntMax) {
    for (const std::vector<int>& shape : shapes()) {
        const int low = place(shape);
        const int p = partition(array_, low, INT_MAX);
        const std::vector<int> result = range(low);
        const int pivot = shape.back();
        const auto split = static_cast<std::ptrdiff_t>(p - low);
        ASSERT_GE(split, 0);
        ASSERT_LT(split, static_cast<std::ptrdiff_t>(shape.size()));
        EXPECT_EQ(result[split], pivot);
        EXPECT_TRUE(std::all_of(result.begin(), result.begin() + split,
                                [pivot](int v) { return v < pivot; }));
        EXPECT_TRUE(std::all_of(result.begin() + split, result.end(),
                                [pivot](int v) { return v >= pivot; }));
        EXPECT_TRUE(std::is_permutation(result.begin(), result.end(), shape.begin()));
        ASSERT_TRUE(guardsIntact(low)) << "length " << shape.size();
    }
}

}  // namespace
