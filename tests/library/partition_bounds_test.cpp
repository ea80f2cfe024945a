// No partition call reads or writes outside array[low..high], and no sort
// outside the range it is given, windows of short ranges included: ranges
// that start or end right at an inaccessible page, of every length up to a
// few hundred, on every path. A read past the range faults and ends the run.

#include "partition_paths.h"
#include "scan_model.h"
#include "sort_internal.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int longestRange = 400;

// Accessible pages between two inaccessible ones.
class GuardedPages {
public:
    GuardedPages() {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        accessibleBytes_ = (longestRange * sizeof(int) + page - 1) / page * page;
        totalBytes_ = accessibleBytes_ + 2 * page;
        void* const region =
            mmap(nullptr, totalBytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED) {
            return;
        }
        region_ = static_cast<char*>(region);
        if (mprotect(region_ + page, accessibleBytes_, PROT_READ | PROT_WRITE) != 0) {
            return;
        }
        first_ = reinterpret_cast<int*>(region_ + page);
    }
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;
    ~GuardedPages() {
        if (region_ != nullptr) {
            munmap(region_, totalBytes_);
        }
    }

    // The first accessible int, and one past the last; null if mapping failed.
    int* begin() const { return first_; }
    int* end() const { return first_ + accessibleBytes_ / sizeof(int); }

private:
    char* region_ = nullptr;
    int* first_ = nullptr;
    std::size_t accessibleBytes_ = 0;
    std::size_t totalBytes_ = 0;
};

TEST(PartitionBounds, StaysInsideRangesThatTouchInaccessiblePages) {
    const GuardedPages pages;
    ASSERT_NE(pages.begin(), nullptr) << "cannot map guarded pages";
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> value(-50, 50);
    for (const auto& path : runnablePartitionPaths()) {
        for (const auto& variant : path.variants) {
            for (int length = 2; length <= longestRange; ++length) {
                std::vector<int> values(length);
                std::generate(values.begin(), values.end(), [&] { return value(rng); });
                std::vector<int> expected = values;
                const int expectedIndex = scanModel(expected.data(), 0, length - 1);
                // The range ends at the page after it, then starts at the
                // page before it; array points at element 0 of the range.
                for (int* const array : {pages.end() - length, pages.begin()}) {
                    std::copy(values.begin(), values.end(), array);
                    ASSERT_EQ(variant.partition(array, 0, length - 1), expectedIndex)
                        << path.name << variant.name << ", length " << length;
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), array))
                        << path.name << variant.name << ", length " << length;
                }
            }
        }
    }
}

TEST(SortBounds, StaysInsideRangesThatTouchInaccessiblePages) {
    const GuardedPages pages;
    ASSERT_NE(pages.begin(), nullptr) << "cannot map guarded pages";
    std::mt19937 rng(6);
    std::uniform_int_distribution<int> value(-50, 50);
    quicksort_internal::NoObserver nothing;
    quicksort_internal::SortObserver observer(nothing);
    for (const auto& path : runnablePartitionPaths()) {
        for (int length = 1; length <= longestRange; ++length) {
            std::vector<int> values(length);
            std::generate(values.begin(), values.end(), [&] { return value(rng); });
            std::vector<int> expected = values;
            std::sort(expected.begin(), expected.end());
            for (int* const array : {pages.end() - length, pages.begin()}) {
                std::copy(values.begin(), values.end(), array);
                path.sort(array, 0, length - 1);
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), array))
                    << path.name << ", length " << length;
                for (const auto& variant : path.variants) {
                    std::copy(values.begin(), values.end(), array);
                    variant.sort(array, 0, length - 1, observer);
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), array))
                        << path.name << variant.name << ", length " << length;
                }
            }
        }
    }
}

}  // namespace
