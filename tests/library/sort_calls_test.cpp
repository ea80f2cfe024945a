// quickSort's loop makes exactly the partition calls of the plain scan
// quicksort, in its order, on every path and variant: the same ranges, the
// same pivot places, the same levels in the tree and on the stack, and after
// each call the same values; on short arrays the whole array, guards
// included, is compared after every call, so a window that reads past its
// range must have written back what it read.

#include "partition_paths.h"
#include "quicksort.h"
#include "scan_model.h"
#include "sort_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Call {
    int low;
    int high;
    int p;
    int depth;
    int frame;
    std::uint64_t rangeHash;      // of array[low..high] after the call
    std::vector<int> wholeArray;  // after the call, where the array is short

    bool operator==(const Call&) const = default;
};

void PrintTo(const Call& call, std::ostream* os) {
    *os << "partition(" << call.low << ", " << call.high << ") = " << call.p << " at depth "
        << call.depth << ", frame " << call.frame;
}

// Arrays up to this long are kept whole after every call.
constexpr std::size_t wholeArrayLimit = 400;

std::uint64_t hashOf(const int* first, const int* last) {
    std::uint64_t hash = 14695981039346656037U;
    for (; first != last; ++first) {
        hash = (hash ^ static_cast<std::uint32_t>(*first)) * 1099511628211U;
    }
    return hash;
}

class CallList {
public:
    explicit CallList(const std::vector<int>& array) : array_(array) {}

    void add(int low, int high, int p, int depth, int frame) {
        const int* const data = array_.data();
        calls.push_back({low, high, p, depth, frame, hashOf(data + low, data + high + 1),
                         array_.size() <= wholeArrayLimit ? array_ : std::vector<int>{}});
    }

    std::vector<Call> calls;

private:
    const std::vector<int>& array_;
};

class Recording {
public:
    explicit Recording(const std::vector<int>& array) : list_(array) {}

    void beforePartition(const int* /*array*/, int /*low*/, int /*high*/, int depth, int frame) {
        depth_ = depth;
        frame_ = frame;
    }
    void afterPartition(const int* /*array*/, int low, int high, int p) {
        list_.add(low, high, p, depth_, frame_);
    }
    const std::vector<Call>& calls() const { return list_.calls; }

private:
    CallList list_;
    int depth_ = 0;
    int frame_ = 0;
};

struct Input {
    std::string name;
    std::vector<int> values;  // guards, the range, guards
    int low;
    int high;
};

constexpr int guards = 3;

// values between guards of both extremes on either side.
Input guarded(std::string name, const std::vector<int>& values) {
    std::vector<int> array(guards, INT_MIN);
    array.insert(array.end(), values.begin(), values.end());
    array.insert(array.end(), guards, INT_MAX);
    array[guards - 1] = INT_MAX;
    array[array.size() - guards] = INT_MIN;
    return {std::move(name), array, guards, guards + static_cast<int>(values.size()) - 1};
}

// Every length up to a few blocks, so that ranges of every short length end
// at every distance from the sort's end, then longer ones; spreads from two
// values to the whole int range; a nearly sorted run; and the shapes on
// which every pivot lands at an end.
std::vector<Input> inputs() {
    std::vector<Input> all;
    std::mt19937 rng(11);
    std::vector<int> lengths(140);
    std::iota(lengths.begin(), lengths.end(), 1);
    lengths.insert(lengths.end(), {200, 257, 300, 1000, 4097});
    for (const int spread : {1, 15, 1000, INT_MAX}) {
        std::uniform_int_distribution<int> value(spread == INT_MAX ? INT_MIN : 0, spread);
        for (const int n : lengths) {
            std::vector<int> values(static_cast<std::size_t>(n));
            std::generate(values.begin(), values.end(), [&] { return value(rng); });
            all.push_back(
                guarded("n " + std::to_string(n) + ", 0.." + std::to_string(spread), values));
        }
    }
    constexpr int n = 300;
    std::vector<int> ascending(n);
    std::iota(ascending.begin(), ascending.end(), -n / 2);
    std::vector<int> nearlySorted = ascending;
    for (int k = 0; k < 10; ++k) {
        std::swap(nearlySorted[rng() % n], nearlySorted[rng() % n]);
    }
    all.push_back(guarded("ascending", ascending));
    all.push_back(guarded("descending", {ascending.rbegin(), ascending.rend()}));
    all.push_back(guarded("all equal", std::vector<int>(n, 7)));
    all.push_back(guarded("nearly sorted", nearlySorted));
    return all;
}

// Records each call of the batched loop without its stack frame, which the
// batch has none of; on short arrays checks that the call changed nothing
// outside its range.
class BatchRecording {
public:
    explicit BatchRecording(const std::vector<int>& array) : array_(array) {}

    void beforePartition(const int* /*array*/, int /*low*/, int /*high*/, int depth,
                         int /*frame*/) {
        depth_ = depth;
        if (array_.size() <= wholeArrayLimit) {
            before_ = array_;
        }
    }
    void afterPartition(const int* /*array*/, int low, int high, int p) {
        const int* const data = array_.data();
        calls.push_back({low, high, p, depth_, 0, hashOf(data + low, data + high + 1), {}});
        if (array_.size() <= wholeArrayLimit) {
            std::vector<int> outside = array_;
            std::copy(before_.begin() + low, before_.begin() + high + 1, outside.begin() + low);
            touchedOutside = touchedOutside || outside != before_;
        }
    }

    std::vector<Call> calls;
    bool touchedOutside = false;

private:
    const std::vector<int>& array_;
    std::vector<int> before_;
    int depth_ = 0;
};

// The calls of a batched loop and of the recursion, in one order.
std::vector<Call> inOneOrder(std::vector<Call> calls) {
    for (Call& call : calls) {
        call.frame = 0;
        call.wholeArray.clear();
    }
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
        return std::tie(a.low, a.high) < std::tie(b.low, b.high);
    });
    return calls;
}

struct Sort {
    std::string name;
    void (*sort)(int* array, int low, int high, quicksort_internal::SortObserver& observer);
    void (*batchedSort)(int* array, int low, int high, quicksort_internal::SortObserver& observer);
};

void PrintTo(const Sort& sort, std::ostream* os) { *os << sort.name; }

std::vector<Sort> allSorts() {
    std::vector<Sort> sorts;
    for (const auto& path : runnablePartitionPaths()) {
        for (const auto& variant : path.variants) {
            sorts.push_back(
                {std::string(path.name) + variant.name, variant.sort, variant.batchedSort});
        }
    }
    return sorts;
}

class SortCallsTest : public testing::TestWithParam<Sort> {};

// The scan model's calls on input, with modelArray, its values, left sorted.
std::vector<Call> modelCalls(const Input& input, std::vector<int>& modelArray) {
    modelArray = input.values;
    CallList model(modelArray);
    auto visit = [&model](int low, int high, int p, int depth, int frame) {
        model.add(low, high, p, depth, frame);
    };
    scanModelSort(modelArray.data(), input.low, input.high, visit);
    return model.calls;
}

TEST_P(SortCallsTest, AreThePlainRecursions) {
    for (const Input& input : inputs()) {
        std::vector<int> modelArray;
        const std::vector<Call> modelCallList = modelCalls(input, modelArray);

        std::vector<int> array = input.values;
        Recording recording(array);
        quicksort_internal::SortObserver observer(recording);
        GetParam().sort(array.data(), input.low, input.high, observer);

        ASSERT_EQ(recording.calls().size(), modelCallList.size()) << input.name;
        for (std::size_t k = 0; k < modelCallList.size(); ++k) {
            ASSERT_EQ(recording.calls()[k], modelCallList[k]) << input.name << ", call " << k;
        }
        ASSERT_EQ(array, modelArray) << input.name;
    }
}

// With short ranges in batches, as quickSort ships the loop, the calls come
// in another order but are the recursion's calls: the same ranges, pivot
// places, levels in the tree and values after each, and none changes
// anything outside its range.
TEST_P(SortCallsTest, AreTheRecursionsCallsWhenBatched) {
    for (const Input& input : inputs()) {
        std::vector<int> modelArray;
        const std::vector<Call> modelCallList = modelCalls(input, modelArray);

        std::vector<int> array = input.values;
        BatchRecording recording(array);
        quicksort_internal::SortObserver observer(recording);
        GetParam().batchedSort(array.data(), input.low, input.high, observer);

        ASSERT_FALSE(recording.touchedOutside) << input.name;
        ASSERT_EQ(inOneOrder(recording.calls), inOneOrder(modelCallList)) << input.name;
        ASSERT_EQ(array, modelArray) << input.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, SortCallsTest, testing::ValuesIn(allSorts()),
                         [](const testing::TestParamInfo<Sort>& info) { return info.param.name; });

// Each path's quickSort as shipped, which observes nothing, sorts what the
// observed loop sorts, inside guards that must not move.
TEST(PathSorts, SortInsideGuards) {
    for (const auto& path : runnablePartitionPaths()) {
        for (const Input& input : inputs()) {
            std::vector<int> expected = input.values;
            std::sort(expected.begin() + input.low, expected.begin() + input.high + 1);
            std::vector<int> array = input.values;
            path.sort(array.data(), input.low, input.high);
            ASSERT_EQ(array, expected) << path.name << ", " << input.name;
        }
    }
}

}  // namespace
