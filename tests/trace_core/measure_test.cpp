// Counting without steps: the counts equal the step trace's, the shapes are
// what their names say, and the budget stops what would take too long.

#include "core/measure.h"
#include "core/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using trace::Shape;

// The count of values and the trace of them by call agree on every total.
void expectCountOfTrace(const std::vector<int>& values) {
    const trace::Count count = trace::countSort(values);
    const trace::Trace traced = trace::traceSort(values, trace::Detail::calls);
    ASSERT_EQ(traced.status, trace::Status::ok);
    EXPECT_EQ(count.calls, static_cast<int>(traced.calls.size()));
    EXPECT_EQ(count.comparisons, traced.comparisons);
    EXPECT_EQ(count.exchanges, traced.exchanges);
    EXPECT_EQ(count.greatestDepth, traced.greatestDepth);
    EXPECT_EQ(count.greatestStack, traced.greatestStack);
    EXPECT_TRUE(count.agrees);
}

TEST(Measure, CountsWhatTheTraceCounts) {
    for (const auto& [shape, name] : trace::shapeNames()) {
        if (shape == Shape::values) {
            continue;
        }
        for (const int n : {1, 2, 3, 8, 17, 64, 65, 300, 1000}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
            expectCountOfTrace(trace::valuesOf(shape, n));
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    std::mt19937 rng(29);
    for (const int spread : {1, 3, 1000, INT_MAX}) {
        std::uniform_int_distribution<int> value(spread == INT_MAX ? INT_MIN : 0, spread);
        for (const int n : {2, 5, 40, 700}) {
            std::vector<int> values(static_cast<std::size_t>(n));
            std::generate(values.begin(), values.end(), [&] { return value(rng); });
            SCOPED_TRACE("spread " + std::to_string(spread) + ", n " + std::to_string(n));
            expectCountOfTrace(values);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}

// Each shape is what its name says, at every size, and the same each time.
TEST(Measure, DrawsEachShapeAsNamed) {
    for (const int n : {1, 2, 7, 64, 1000}) {
        SCOPED_TRACE(n);
        std::vector<int> ascending(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            ascending[static_cast<std::size_t>(k)] = k;
        }
        EXPECT_EQ(trace::valuesOf(Shape::ascending, n), ascending);
        EXPECT_EQ(trace::valuesOf(Shape::descending, n),
                  std::vector<int>(ascending.rbegin(), ascending.rend()));
        EXPECT_EQ(trace::valuesOf(Shape::equal, n), std::vector<int>(ascending.size(), 0));
        const std::vector<int> few = trace::valuesOf(Shape::few, n);
        EXPECT_LE(std::set<int>(few.begin(), few.end()).size(), 16U);
        EXPECT_TRUE(std::all_of(few.begin(), few.end(), [](int v) { return v >= 0 && v < 16; }));
        const std::vector<int> organ = trace::valuesOf(Shape::organ, n);
        const auto peak = std::max_element(organ.begin(), organ.end());
        EXPECT_TRUE(std::is_sorted(organ.begin(), peak + 1));
        EXPECT_TRUE(std::is_sorted(peak, organ.end(), std::greater<>()));
        std::vector<int> nearly = trace::valuesOf(Shape::nearly, n);
        const auto moved = std::inner_product(nearly.begin(), nearly.end(), ascending.begin(), 0,
                                              std::plus<>(), std::not_equal_to<>());
        EXPECT_LE(moved, 2 * ((n + 63) / 64));
        std::sort(nearly.begin(), nearly.end());
        EXPECT_EQ(nearly, ascending) << "nearly holds each of 0 to n - 1 once";
        const std::vector<int> random = trace::valuesOf(Shape::random, n);
        EXPECT_EQ(random, trace::valuesOf(Shape::random, n));
        EXPECT_GT(std::set<int>(random.begin(), random.end()).size(), random.size() * 9 / 10);
    }
    // std::minstd_rand's first number from seed 1 is fixed by the standard.
    EXPECT_EQ(trace::valuesOf(Shape::random, 1), std::vector<int>{48271});
}

// Ascending input goes quadratic, its ratio towards 4; random input grows
// as n log n, by about 2.2 at each doubling here, though one input's count
// strays from it; std::sort stays near n log2 n on both.
TEST(Measure, DoublesAsTheShapeGrows) {
    const trace::Measurement measurement =
        trace::measure({Shape::random, Shape::ascending}, trace::doublings(1024, 16384), {});
    ASSERT_EQ(measurement.error, "");
    ASSERT_EQ(measurement.rows.size(), 10U);
    for (const trace::Row& row : measurement.rows) {
        SCOPED_TRACE(std::string(trace::nameOf(row.shape)) + " " + std::to_string(row.n));
        EXPECT_EQ(row.ratio.has_value(), row.n > 1024);
        const double nLogN = row.n * std::log2(row.n);
        EXPECT_LT(static_cast<double>(row.peer), 2 * nLogN);
        if (!row.ratio) {
            continue;
        }
        if (row.shape == Shape::ascending) {
            EXPECT_GT(*row.ratio, 3.98);
            EXPECT_LT(*row.ratio, 4.0);
            EXPECT_EQ(row.count.greatestDepth, row.n - 2);
        } else {
            EXPECT_GT(*row.ratio, 1.5);
            EXPECT_LT(*row.ratio, 3.0);
        }
    }
    const double fourDoublings = static_cast<double>(measurement.rows[4].count.comparisons) /
                                 static_cast<double>(measurement.rows[0].count.comparisons);
    EXPECT_GT(std::pow(fourDoublings, 0.25), 2.0);
    EXPECT_LT(std::pow(fourDoublings, 0.25), 2.4);
    const trace::Row values = trace::measureValues({3, 7, 1, 9, 4});
    EXPECT_EQ(values.n, 5);
    EXPECT_EQ(values.count.comparisons, 14);
    EXPECT_FALSE(values.ratio.has_value());
}

// A size whose half, four times over, would pass the budget is refused,
// that half measured first where no row before it tells; one within the
// budget is measured.
TEST(Measure, RefusesASizePastTheBudget) {
    const trace::Measurement past = trace::measureShape(Shape::ascending, 100000, std::nullopt);
    EXPECT_TRUE(past.rows.empty());
    EXPECT_EQ(past.error,
              "ascending at 100000 values would take up to 5000299992 comparisons, four times "
              "those at 50000, past the budget of 4000000000");
    EXPECT_EQ(trace::measureShape(Shape::ascending, 2048, 1'000'000'001).error,
              "ascending at 2048 values would take up to 4000000004 comparisons, four times "
              "those at 1024, past the budget of 4000000000");
    const trace::Measurement within = trace::measureShape(Shape::random, 100000, std::nullopt);
    EXPECT_EQ(within.error, "");
    ASSERT_EQ(within.rows.size(), 1U);
    EXPECT_FALSE(within.rows.front().ratio.has_value()) << "the half counted first is no row";
}

}  // namespace
