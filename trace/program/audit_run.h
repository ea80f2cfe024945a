#ifndef QUICKSORT_TRACE_AUDIT_RUN_H
#define QUICKSORT_TRACE_AUDIT_RUN_H

// quicksort-trace --audit: the places each misconception has to show on an
// exercise's values, for the learners named where it draws them per
// learner.

#include "program/options.h"

namespace trace {

// Writes, for the exercise link options give, its values (each named
// learner's), each misconception and the places the values give it at the
// exercise's mode and Ask, and whether each that reveal= names has two;
// returns the exit status.
int runAudit(const Options& options);

}  // namespace trace

#endif
