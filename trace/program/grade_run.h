#ifndef QUICKSORT_TRACE_GRADE_RUN_H
#define QUICKSORT_TRACE_GRADE_RUN_H

// quicksort-trace --grade: the result files graded against the library's
// trace, one line each or the class's summary.

#include "program/options.h"

namespace trace {

// Grades each result file options name and writes one line each, as text
// or CSV, or the summary; returns the exit status, 2 where any file does
// not check out.
int runGrade(const Options& options);

}  // namespace trace

#endif
