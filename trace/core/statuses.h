#ifndef QUICKSORT_TRACE_STATUSES_H
#define QUICKSORT_TRACE_STATUSES_H

// What quicksort-trace exits with, which the page's module returns too
// (quicksort-trace(1) says when each is given); a failed write ends the
// program with EXIT_FAILURE, 1.

namespace trace {

constexpr int succeeded = 0;
constexpr int badInput = 2;       // bad input, or an output refused before anything was written
constexpr int internalError = 3;  // the library's partition left what the scan would not

}  // namespace trace

#endif
