// Each range is partitioned by the pass its length names, on every path. A
// pass switched off or skipped leaves the results as they were, only slower,
// so the other tests cannot see it; the passes' counts can (pass_counts.h).

#include "partition_paths.h"
#include "sort_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quicksort_internal::blockLength;
using quicksort_internal::Pass;
using quicksort_internal::PassCounts;
using quicksort_internal::passCountsSoFar;
using quicksort_internal::tableLength;

// The passes of which one takes each call.
constexpr std::array callPasses = {Pass::table, Pass::window, Pass::oneBlock, Pass::blocks,
                                   Pass::vector};

const char* nameOf(Pass pass) {
    constexpr std::array names = {"table",     "window", "oneBlock",    "blocks",
                                  "blockRead", "vector", "vectorRound", "batched"};
    return names[static_cast<std::size_t>(pass)];
}

bool hasAvx512Pass(const PartitionPath& path) { return path.name == std::string("Avx512"); }

// Whether the path works on a short range as a whole window of the table's.
bool hasWindow(const PartitionPath& path) { return path.name != std::string("Portable"); }

// The pass that takes a range of others values besides the pivot in the
// sort, room values from its first up to the sort's end: the table up to
// tableLength values (its whole window where the path has one and it fits),
// one block's window for less than a block besides the pivot where it fits,
// and longer ranges (or a window that would pass the end) the blocks, or on
// the AVX-512 path the vector pass from a block besides the pivot.
Pass sortPass(const PartitionPath& path, int others, std::ptrdiff_t room) {
    if (others < tableLength) {
        return hasWindow(path) && room >= tableLength ? Pass::window : Pass::table;
    }
    if (hasAvx512Pass(path) && others >= blockLength) {
        return Pass::vector;
    }
    return others < blockLength && room >= blockLength ? Pass::oneBlock : Pass::blocks;
}

// The same for partition called alone: the table or the blocks, or on the
// AVX-512 path the sort's passes with the range's end as the sort's.
Pass partitionPass(const PartitionPath& path, int others) {
    if (hasAvx512Pass(path)) {
        return sortPass(path, others, others + 1);
    }
    return others < tableLength ? Pass::table : Pass::blocks;
}

// The values before the meeting place that are not less than the pivot: the
// left zone's misplaced values, which the vector pass takes in rounds.
int misplacedOf(const int* first, const int* last) {
    const int pivot = *last;
    const auto split = std::count_if(first, last, [pivot](int value) { return value < pivot; });
    return static_cast<int>(
        std::count_if(first, first + split, [pivot](int value) { return value >= pivot; }));
}

// Checks each call's passes against the pass its range names, and the
// passes' own counts: the blocks read all but less than a block of the
// range, and the vector pass runs no round where every value is less than
// the pivot and otherwise about a round for each round's values misplaced. In a sort, a
// batch makes every call on less than a block besides the pivot, and no
// other. Keeps the first fault and the passes expected.
class PassCheck {
public:
    PassCheck(const PartitionPath& path, const int* sortEnd) : path_(path), sortEnd_(sortEnd) {}

    void beforePartition(const int* array, int low, int high, int /*depth*/, int /*frame*/) {
        misplaced_ = misplacedOf(array + low, array + high);
        allLess_ = std::all_of(array + low, array + high,
                               [pivot = array[high]](int value) { return value < pivot; });
        before_ = passCountsSoFar();
    }

    void afterPartition(const int* array, int low, int high, int /*p*/) {
        const PassCounts after = passCountsSoFar();
        const auto ran = [&](Pass pass) { return after[pass] - before_[pass]; };
        const int others = high - low;
        const Pass expected = sortEnd_ == nullptr
                                  ? partitionPass(path_, others)
                                  : sortPass(path_, others, sortEnd_ - (array + low));
        seen_.insert(expected);
        std::ostringstream fault;
        for (const Pass pass : callPasses) {
            if (ran(pass) != (pass == expected ? 1 : 0)) {
                fault << nameOf(pass) << " ran " << ran(pass) << " times";
            }
        }
        const long long blocksRead = ran(Pass::blockRead);
        if (expected == Pass::blocks ? blocksRead != others / blockLength : blocksRead != 0) {
            fault << " the blocks read " << blocksRead;
        }
        const long long rounds = ran(Pass::vectorRound);
        if (expected == Pass::vector ? !roundsFit(rounds) : rounds != 0) {
            fault << " rounds " << rounds << " for " << misplaced_ << " misplaced";
        }
        const bool batched = sortEnd_ != nullptr && others < blockLength;
        if (ran(Pass::batched) != (batched ? 1 : 0)) {
            fault << " batched " << ran(Pass::batched);
        }
        if (fault.tellp() > 0 && fault_.empty()) {
            fault_ = "partition(" + std::to_string(low) + ", " + std::to_string(high) + "), " +
                     nameOf(expected) + " expected: " + fault.str();
        }
    }

    const std::string& fault() const { return fault_; }
    const std::set<Pass>& seen() const { return seen_; }

private:
    // None where every value is less than the pivot; else each round but
    // the last takes more than a round's values less a vector's, and none
    // takes more than a round's.
    bool roundsFit(long long rounds) const {
        if (allLess_) {
            return rounds == 0;
        }
#ifdef QUICKSORT_HAVE_AVX512
        const auto [roundValues, lanes] = quicksort_internal::avx512Rounds();
        return rounds * roundValues >= misplaced_ &&
               rounds <= misplaced_ / (roundValues - lanes + 1) + 1;
#else
        (void)rounds;
        return false;  // a build without the vector pass runs none
#endif
    }

    const PartitionPath& path_;
    const int* sortEnd_;  // null for partition called alone
    PassCounts before_;
    int misplaced_ = 0;
    bool allLess_ = false;
    std::set<Pass> seen_;
    std::string fault_;
};

}  // namespace

namespace {

std::vector<int> randomValues(int n, int spread, std::mt19937& random) {
    std::uniform_int_distribution<int> value(0, spread);
    std::vector<int> values(static_cast<std::size_t>(n));
    std::generate(values.begin(), values.end(), [&] { return value(random); });
    return values;
}

// Random values of every length up to a few blocks, so that short ranges
// end at every distance from the sort's end, and longer ones; few distinct
// values; ascending, whose every pivot is the largest value; all equal.
std::vector<std::vector<int>> inputs() {
    std::mt19937 random(5);
    std::vector<std::vector<int>> all;
    for (int n = 1; n <= 3 * blockLength; ++n) {
        all.push_back(randomValues(n, 1000, random));
    }
    for (const int spread : {3, 1000000}) {
        all.push_back(randomValues(20000, spread, random));
    }
    std::vector<int> ascending(3000);
    std::iota(ascending.begin(), ascending.end(), 0);
    all.push_back(ascending);
    all.push_back(std::vector<int>(3000, 7));
    return all;
}

class PassTakenTest : public testing::TestWithParam<PartitionPath> {};

TEST_P(PassTakenTest, EachSortCallTakesThePassItsRangeNames) {
    const PartitionPath& path = GetParam();
    std::set<Pass> seen;
    for (std::vector<int> values : inputs()) {
        PassCheck check(path, values.data() + values.size());
        quicksort_internal::SortObserver observer(check);
        path.counted.batchedSort(values.data(), 0, static_cast<int>(values.size()) - 1, observer);
        ASSERT_EQ(check.fault(), "") << values.size() << " values";
        ASSERT_TRUE(std::is_sorted(values.begin(), values.end()));
        seen.insert(check.seen().begin(), check.seen().end());
    }
    // Every pass the path has took some range.
    for (const Pass pass : callPasses) {
        const bool has = (pass != Pass::window || hasWindow(path)) &&
                         (pass != Pass::vector || hasAvx512Pass(path));
        EXPECT_EQ(seen.contains(pass), has) << nameOf(pass);
    }
}

// partition alone, on ranges of every length up to a few blocks and longer
// ones, every call on values of its own.
TEST_P(PassTakenTest, EachPartitionCallTakesThePassItsRangeNames) {
    const PartitionPath& path = GetParam();
    PassCheck check(path, nullptr);
    std::mt19937 random(6);
    for (const int n : {2, 7, 8, 9, 63, 64, 65, 66, 128, 129, 1000, 5000}) {
        for (const int spread : {1, 1000}) {
            std::vector<int> values = randomValues(n, spread, random);
            const int high = n - 1;
            check.beforePartition(values.data(), 0, high, 0, 0);
            const int p = path.counted.partition(values.data(), 0, high);
            check.afterPartition(values.data(), 0, high, p);
        }
    }
    EXPECT_EQ(check.fault(), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, PassTakenTest, testing::ValuesIn(runnablePartitionPaths()),
                         [](const testing::TestParamInfo<PartitionPath>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
