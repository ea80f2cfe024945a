#ifndef QUICKSORT_TRACE_VARIANT_SORT_H
#define QUICKSORT_TRACE_VARIANT_SORT_H

// quickSort and its two-index scan as a learner holding a misconception
// would run them, step by step, to set beside the library's: the calls and
// steps as a trace records them, and where the run goes wrong. Without a
// misconception it is the library's own sort, which a test holds it to.
// No I/O.

#include "core/misconceptions.h"
#include "core/trace.h"

#include <optional>
#include <string>
#include <vector>

namespace trace {

// A run's calls are a trace's: each step an exchange or the pivot's move
// (to high from its step's i) makes is in the call's exchanges too.
struct VariantRun {
    std::vector<Call> calls;  // in the order made, each with its steps
    std::vector<int> values;  // as the run left them
    long long comparisons = 0;
    long long exchanges = 0;
    int greatestDepth = 0;
    // Where the run went wrong, in words, with the call it went wrong in;
    // "" where it sorted.
    std::string fault;
    int faultCall = -1;
};

// The most partition calls a run makes before it is said never to end.
constexpr int variantCallLimit(std::size_t values) { return 4 * static_cast<int>(values) + 4; }

// Sorts a copy of input as a learner holding idea would (the library's
// quickSort where idea is empty), recording every call and step; stops at
// the first call that does not leave a partition, that runs an index out
// of its range, or past variantCallLimit.
VariantRun runVariant(const std::vector<int>& input, std::optional<Misconception> idea);

// The comparisons of the run on values as runVariant makes it, counted
// without its steps; nothing where they pass budget or the run goes wrong.
std::optional<long long> variantComparisons(const std::vector<int>& values, Misconception idea,
                                            long long budget);

}  // namespace trace

#endif
