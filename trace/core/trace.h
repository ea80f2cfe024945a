#ifndef QUICKSORT_TRACE_TRACE_H
#define QUICKSORT_TRACE_TRACE_H

// A trace of the library's quickSort: every partition call it makes, in its
// order, with the two-index scan's steps and the closed form of each call.
// No I/O and no exceptions, so that the same code builds for any target.

#include "observed_sort.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trace {

// One step of the two-index scan. i and j are the indices after the step.
// Each pass and each stop is one comparison of a value with the pivot, so
// the steps account for every comparison counted: a scan compares the value
// it is on before it checks i < j, and stops where the other index is after
// comparing that value too.
enum class StepKind : std::uint8_t {
    iPasses,   // i moved past the value at i - 1, which is less than the pivot
    iStops,    // i stopped on a value not less than the pivot, or where j is
    jPasses,   // j moved past the value at j + 1, which is not less than the pivot
    jStops,    // j stopped on a value less than the pivot, or where i is
    exchange,  // the values at i and j were exchanged
    meet,      // i and j met; the scan is over
    pivot,     // the pivot at high was exchanged into index i
};

struct Step {
    StepKind kind;
    int i;
    int j;
};

// The call's result worked out in advance: with count values less than the
// pivot, the scan meets at split = low + count; the k-th misplaced index of
// the left zone [low, split) (from the left) pairs with the k-th of the right
// zone [split, high) (from the right), and those pairs are its exchanges.
struct ClosedForm {
    int count = 0;
    int split = 0;
    std::vector<int> leftMisplaced;   // ascending
    std::vector<int> rightMisplaced;  // descending
};

struct Call {
    int low = 0;
    int high = 0;
    int depth = 0;  // the range's level in the tree of partitions
    int frame = 0;  // the level on quickSort's call stack of the call that made it
    int pivot = 0;
    int index = 0;  // where partition put the pivot
    long long comparisons = 0;
    // Every exchange in order, as index pairs; the last one moves the pivot
    // from high to index (a no-op when the two are the same).
    std::vector<std::pair<int, int>> exchanges;
    std::vector<Step> steps;  // empty unless steps are recorded
    ClosedForm closedForm;
};

enum class Detail : std::uint8_t { calls, steps };

enum class Status : std::uint8_t {
    ok,
    tooManySteps,  // the steps would pass the budget; none are kept past it
    mismatch,      // partition's arrangement or index differed from the scan's
};

struct Trace {
    std::vector<int> input;
    std::optional<unsigned> seed;  // where the input was drawn from a seed
    std::vector<int> sorted;
    std::vector<Call> calls;
    Detail detail = Detail::calls;
    Status status = Status::ok;
    // The index in calls of the call that differed; -1 where values outside
    // every call's range changed.
    int mismatchCall = -1;
    long long steps = 0;
    long long comparisons = 0;
    long long exchanges = 0;
    int greatestDepth = 0;
    // The most frames of quickSort on the call stack during a partition
    // call; quickSort's own frame is there even when it partitions nothing.
    int greatestStack = 1;
};

// The most steps a step trace keeps: measured so that the page made from
// such a trace still loads and plays at once.
constexpr long long stepBudget = 200000;

// Why a step trace of valueCount values was refused, in words; the caller
// adds what to do instead.
std::string describeStepBudget(std::size_t valueCount);

// Sorts a copy of input with the library's quickSort and records each
// partition call, checking it against the step-by-step scan. Steps are
// recorded for Detail::steps, up to budget.
Trace traceSort(const std::vector<int>& input, Detail detail, long long budget = stepBudget);

// quickSort's loop over array[low..high] with an observer of its calls.
using ObservedSort = void (*)(int* array, int low, int high,
                              quicksort_internal::SortObserver& observer);

// As above, with sort in the place of the library's quickSort.
Trace traceSort(const std::vector<int>& input, Detail detail, long long budget, ObservedSort sort);

// Whether call's closed form meets at its index and its pairs are exactly
// its exchanges of values, that is, all of them but the pivot's.
bool pairsMatchExchanges(const Call& call);

// What a trace whose status is mismatch says went wrong, in words:
// "internal error: partition(0, 4) differs from the two-index scan".
std::string describeMismatch(const Trace& trace);

// The observer traceSort gives quickSort's loop (see sort_internal.h): before
// each partition call it runs the scan on a copy of the range and records
// the call in trace; after it, it checks that partition left exactly what
// the scan left, and marks the trace a mismatch where it did not. Once a
// trace is not ok, it records nothing more.
class Recorder {
public:
    // trace.input and trace.detail are set; trace.sorted is what is sorted.
    Recorder(Trace& trace, long long budget);
    void beforePartition(const int* array, int low, int high, int depth, int frame);
    void afterPartition(const int* array, int low, int high, int p);
    // After the sort: checks that nothing outside the calls' ranges changed
    // since the last call, so that the sorted array is what the calls'
    // exchanges make of input, as each call's range was before it.
    void finish();

private:
    Trace& trace_;
    long long budget_;
    std::vector<int> range_;   // the scan's copy of the current range
    std::vector<int> replay_;  // the input with every call's exchanges made
};

}  // namespace trace

#endif
