/*
 * Tags derived from CountsPasses share one tally per thread, which nothing here resets.
 */
#include "pass_counts.h"

namespace quicksort_internal {

namespace {

thread_local PassCounts counts;

}  // namespace

PassCounts passCountsSoFar() { return counts; }

void CountsPasses::count(Pass pass) { ++counts.runs[static_cast<int>(pass)]; }

}  // namespace quicksort_internal
