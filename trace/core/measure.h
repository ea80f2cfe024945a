#ifndef QUICKSORT_TRACE_MEASURE_H
#define QUICKSORT_TRACE_MEASURE_H

// How the library's quickSort grows with n, on inputs of chosen shapes,
// counted without its steps: each call's comparisons and exchanges follow
// from its closed form, so a count costs little more than the sort itself.
// No I/O and no exceptions, so that the page's module counts as the program
// does.

#include "core/trace.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trace {

// What the sort of some values did, summed over its partition calls.
struct Count {
    int calls = 0;
    long long comparisons = 0;
    long long exchanges = 0;
    int greatestDepth = 0;
    int greatestStack = 1;  // as Trace's: quickSort's own frame counts
    // Every call put its pivot where the closed form says the scan meets.
    bool agrees = true;
};

// Sorts a copy of values with the library's quickSort (or sort, which a
// test breaks) and counts its calls. A call of n values with m pairs of
// misplaced values makes n + 1 + 2m comparisons and m + 1 exchanges, as its
// scan would; agrees says whether every call left its pivot where the scan
// does.
Count countSort(const std::vector<int>& values,
                ObservedSort sort = quicksort_internal::observedQuickSort);

// std::sort's comparisons on values, counted through a comparing function.
long long peerComparisons(const std::vector<int>& values);

// Which std::sort that is: "std::sort of libstdc++ 12".
std::string peerName();

enum class Shape { random, ascending, descending, equal, few, organ, nearly, values };

// The shapes by name, in this order, as --measure takes them.
const std::vector<std::pair<Shape, std::string_view>>& shapeNames();
std::string_view nameOf(Shape shape);
std::optional<Shape> shapeNamed(std::string_view name);

// The n values of shape, the same on every platform: random and few from
// std::minstd_rand seeded with 1 (any value, and 16 distinct ones), organ
// up then down, nearly ascending with a pair exchanged for each 64 values
// or part of 64. Not for
// Shape::values, which are the given ones.
std::vector<int> valuesOf(Shape shape, int n);

// The most comparisons a measured run of a generated shape may take. A
// size is measured only where four times the comparisons at half of it,
// the most a doubling of n multiplies them by here, stay within it.
constexpr long long measureBudget = 4'000'000'000;

// The most comparisons the other quicksorts of a row (Row's oneIndex and
// firstValue) are counted to, so that a row costs them little beside the
// library's own.
constexpr long long otherSortBudget = 100'000'000;

// The sizes measured by default, doubling from the least to at most the
// greatest.
constexpr int leastSize = 16;
constexpr int greatestSize = 100000;

// One row of a measurement: a shape at one size.
struct Row {
    Shape shape = Shape::random;
    Count count;
    int n = 0;
    // The comparisons over those of the same shape at n / 2, if measured.
    std::optional<double> ratio;
    long long peer = 0;  // std::sort's comparisons
    // The comparisons of quicksort with the other textbook partition, the
    // one-index scan, and of quicksort taking each range's first value as
    // its pivot, on the same values; nothing where past otherSortBudget (or
    // the row's budget, where less).
    std::optional<long long> oneIndex;
    std::optional<long long> firstValue;
};

struct Measurement {
    std::vector<Row> rows;
    std::string error;  // why nothing was measured, where something was not
};

// The sizes from least doubling to at most greatest.
std::vector<int> doublings(int least, int greatest);

// Measures a generated shape at n: its row, with its ratio where the
// comparisons at n / 2, a row's before it, are given; or else the error
// that says n is past budget, judged by those comparisons (counted here
// where not given and needed).
Measurement measureShape(Shape shape, int n, std::optional<long long> halfComparisons,
                         long long budget = measureBudget,
                         ObservedSort sort = quicksort_internal::observedQuickSort);

// The row of the given values; the other quicksorts count up to budget.
Row measureValues(const std::vector<int>& values,
                  ObservedSort sort = quicksort_internal::observedQuickSort,
                  long long budget = measureBudget);

// Measures each shape at each size, in that order; Shape::values once, on
// values. Stops with an error at the first size past the budget.
Measurement measure(const std::vector<Shape>& shapes, const std::vector<int>& sizes,
                    const std::vector<int>& values,
                    ObservedSort sort = quicksort_internal::observedQuickSort);

}  // namespace trace

#endif
