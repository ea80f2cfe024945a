#ifndef QUICKSORT_TRACE_PROGRAM_H
#define QUICKSORT_TRACE_PROGRAM_H

// quicksort-trace as a whole, over the sort it traces: the program runs it
// over the library's own, and a test over one it has broken.

#include "core/trace.h"

namespace trace {

// Runs quicksort-trace with its arguments, tracing sort; returns its exit
// status, or exits with status 2 for bad input.
int runProgram(int argc, char** argv, ObservedSort sort);

}  // namespace trace

#endif
