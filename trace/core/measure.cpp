/*
 * Counts what a quicksort does to given or generated values and turns the counts into rows for
 * comparing sizes and shapes. A sort runs under an observer that adds up each partition call from
 * its range, so no single step is recorded. Generated shapes pass a budget check first, based on
 * the count at half the size, then go through the same row-building path as given values. The
 * count at one size is carried forward to judge the next and to give its ratio.
 */
#include "core/measure.h"

#include "core/variant_sort.h"

#include "observed_sort.h"

#include <algorithm>
#include <cstddef>
#include <random>

namespace trace {

namespace {

// The observer countSort gives quickSort's loop: before each call it reads
// the closed form's two numbers off the range, the values less than the
// pivot and, of those places, the ones holding a value that is not; after
// it, it checks that the pivot went where the scan puts it, with a smaller
// value at the range's start and a value not smaller at its end.
class Counter {
public:
    explicit Counter(Count& count) : count_(count) {}

    // Must run before the partition moves anything, since both counts read the untouched range.
    // For 3 1 2 the pivot is 2, one value is less, and the one place before the split holds 3, so
    // misplaced is 1: that adds 2 - 0 + 2 + 2 = 6 comparisons and 2 exchanges.
    void beforePartition(const int* array, int low, int high, int depth, int frame) {
        const int pivot = array[high];
        pivot_ = pivot;
        const int less = static_cast<int>(
            std::count_if(array + low, array + high, [pivot](int v) { return v < pivot; }));
        // Only the first less places are searched: each value there that is not smaller has a
        // smaller partner beyond them, so one exchange settles both.
        const auto misplaced = static_cast<long long>(
            std::count_if(array + low, array + low + less, [pivot](int v) { return v >= pivot; }));
        split_ = low + less;
        ++count_.calls;
        count_.comparisons += high - low + 2 + 2 * misplaced;
        count_.exchanges += misplaced + 1;
        count_.greatestDepth = std::max(count_.greatestDepth, depth);
        count_.greatestStack = std::max(count_.greatestStack, frame + 1);
    }

    // Compares with what the latest beforePartition stored, so the two must alternate. One failed
    // call leaves agrees false for the rest of the sort.
    void afterPartition(const int* array, int low, int high, int p) {
        count_.agrees = count_.agrees && p == split_ && array[p] == pivot_ &&
                        (p == low || array[low] < pivot_) && (p == high || array[high] >= pivot_);
    }

private:
    Count& count_;
    int split_ = 0;
    int pivot_ = 0;
};

constexpr int fewValues = 16;
constexpr int movedOneIn = 64;

}  // namespace

// Empty input gives the sort the range 0 to -1.
Count countSort(const std::vector<int>& values, ObservedSort sort) {
    Count count;
    std::vector<int> sorted = values;
    Counter counter(count);
    quicksort_internal::SortObserver observer(counter);
    sort(sorted.data(), 0, static_cast<int>(sorted.size()) - 1, observer);
    return count;
}

long long peerComparisons(const std::vector<int>& values) {
    std::vector<int> sorted = values;
    long long comparisons = 0;
    // std::sort may copy its comparing function, so the counter is captured by reference and every
    // copy adds to the same total.
    std::sort(sorted.begin(), sorted.end(), [&comparisons](int a, int b) {
        ++comparisons;
        return a < b;
    });
    return comparisons;
}

// The library's own headers define these macros, so the name follows the standard library in use,
// not the compiler.
std::string peerName() {
#if defined(_LIBCPP_VERSION)
    return "std::sort of libc++ " + std::to_string(_LIBCPP_VERSION / 1000);
#elif defined(_GLIBCXX_RELEASE)
    return "std::sort of libstdc++ " + std::to_string(_GLIBCXX_RELEASE);
#else
    return "std::sort";
#endif
}

const std::vector<std::pair<Shape, std::string_view>>& shapeNames() {
    static const std::vector<std::pair<Shape, std::string_view>> names = {
        {Shape::random, "random"},
        {Shape::ascending, "ascending"},
        {Shape::descending, "descending"},
        {Shape::equal, "equal"},
        {Shape::few, "few"},
        {Shape::organ, "organ"},
        {Shape::nearly, "nearly"},
        {Shape::values, "values"},
    };
    return names;
}

std::string_view nameOf(Shape shape) {
    for (const auto& [named, name] : shapeNames()) {
        if (named == shape) {
            return name;
        }
    }
    return "";
}

std::optional<Shape> shapeNamed(std::string_view name) {
    for (const auto& [shape, named] : shapeNames()) {
        if (named == name) {
            return shape;
        }
    }
    return std::nullopt;
}

// n must not be negative, as it becomes the vector's size. Shape::values yields only zeros here.
std::vector<int> valuesOf(Shape shape, int n) {
    std::vector<int> values(static_cast<std::size_t>(n));
    // The engine's numbers are fixed by the standard; a distribution's are
    // not, so they are taken as they come.
    std::minstd_rand engine(1);
    for (int k = 0; k < n; ++k) {
        int& value = values[static_cast<std::size_t>(k)];
        switch (shape) {
            case Shape::random:
                // minstd_rand yields 1 to 2147483646, so the cast to int never overflows.
                value = static_cast<int>(engine());
                break;
            case Shape::ascending:
            case Shape::nearly:
                value = k;
                break;
            case Shape::descending:
                value = n - 1 - k;
                break;
            case Shape::equal:
            case Shape::values:
                value = 0;
                break;
            case Shape::few:
                value = static_cast<int>(engine() % fewValues);
                break;
            case Shape::organ:
                // Five values come out as 0 1 2 1 0, four as 0 1 1 0.
                value = std::min(k, n - 1 - k);
                break;
        }
    }
    if (shape == Shape::nearly) {
        // The count rounds up, so 65 values get two exchanges; for n = 0 it is 0, which keeps the
        // modulo from dividing by zero. Both places may be the same, and then nothing moves.
        for (int moved = 0; moved < (n + movedOneIn - 1) / movedOneIn; ++moved) {
            const auto from = static_cast<std::size_t>(engine() % static_cast<unsigned>(n));
            const auto to = static_cast<std::size_t>(engine() % static_cast<unsigned>(n));
            std::swap(values[from], values[to]);
        }
    }
    return values;
}

std::vector<int> doublings(int least, int greatest) {
    std::vector<int> sizes;
    // n is wider than int so that doubling past the largest int still compares correctly. least
    // must be above 0, or n would never grow.
    for (long long n = least; n <= greatest; n *= 2) {
        sizes.push_back(static_cast<int>(n));
    }
    return sizes;
}

Row measureValues(const std::vector<int>& values, ObservedSort sort, long long budget) {
    Row row;
    row.shape = Shape::values;
    row.n = static_cast<int>(values.size());
    row.count = countSort(values, sort);
    row.peer = peerComparisons(values);
    // The budget caps only the two variant sorts; countSort and std::sort above run to their end.
    const long long others = std::min(budget, otherSortBudget);
    row.oneIndex = variantComparisons(values, Misconception::oneIndexScan, others);
    row.firstValue = variantComparisons(values, Misconception::firstValuePivot, others);
    return row;
}

Measurement measureShape(Shape shape, int n, std::optional<long long> halfComparisons,
                         long long budget, ObservedSort sort) {
    // Kept apart from halfComparisons because a half counted here only judges the budget and gives
    // the row no ratio.
    std::optional<long long> half = halfComparisons;
    // No call compares more than twice its range and once more, and the
    // ranges of a sort of n values hold at most n (n + 1) / 2 in all; below
    // the budget that bound, nothing needs counting first.
    const long long square = static_cast<long long>(n) * n;
    // Twice the ranges' sum is n * n + n, and one more for each of at most n calls makes n * n +
    // 2n. With the default budget, 32768 values skip the extra count and 65536 do not.
    if (!half && square + 2LL * n > budget) {
        half = countSort(valuesOf(shape, n / 2), sort).comparisons;
    }
    if (half && 4 * *half > budget) {
        return {{},
                std::string(nameOf(shape)) + " at " + std::to_string(n) +
                    " values would take up to " + std::to_string(4 * *half) +
                    " comparisons, four times those at " + std::to_string(n / 2) +
                    ", past the budget of " + std::to_string(budget)};
    }
    const std::vector<int> values = valuesOf(shape, n);
    Row row = measureValues(values, sort, budget);
    // measureValues labels its row Shape::values, so the generated shape is put back.
    row.shape = shape;
    // A half without comparisons would divide by zero, so the ratio stays empty.
    if (halfComparisons && *halfComparisons > 0) {
        row.ratio =
            static_cast<double>(row.count.comparisons) / static_cast<double>(*halfComparisons);
    }
    return {{row}, ""};
}

Measurement measure(const std::vector<Shape>& shapes, const std::vector<int>& sizes,
                    const std::vector<int>& values, ObservedSort sort) {
    Measurement measurement;
    for (const Shape shape : shapes) {
        if (shape == Shape::values) {
            measurement.rows.push_back(measureValues(values, sort));
            continue;
        }
        // Declared inside the loop so that no shape is judged by another's count.
        std::optional<long long> before;
        int beforeN = 0;
        for (const int n : sizes) {
            // Only an exact doubling reuses the count: 16 then 32 does, 16 then 48 does not.
            const std::optional<long long> half =
                before && 2 * beforeN == n ? before : std::nullopt;
            Measurement one = measureShape(shape, n, half, measureBudget, sort);
            if (!one.error.empty()) {
                // Rows already measured are dropped, so a caller gets either every row or an error
                // alone.
                return {{}, one.error};
            }
            const Row& row = one.rows.front();
            before = row.count.comparisons;
            beforeN = n;
            measurement.rows.push_back(row);
        }
    }
    return measurement;
}

}  // namespace trace
