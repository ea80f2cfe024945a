#ifndef QUICKSORT_TRACE_REPLAY_H
#define QUICKSORT_TRACE_REPLAY_H

// Grading a result's records by replaying them against the library's trace
// of its values, as the page asked the questions or checked the moves.

#include "core/trace.h"
#include "grading/json_input.h"
#include "grading/result_reader.h"

#include <string>
#include <vector>

namespace trace {

// Predict's answers, or Partition it yourself's moves, replayed against
// trace, into grade; grade.problem names the first record the trace does
// not allow.
void replayRecords(const Trace& trace, const std::vector<Record>& records, Grade& grade);

// Why the file's summary is not what its records come to (the page's
// tally, or its calls done and mistakes), or "" where it is.
std::string summaryProblem(const JsonValue* summary, const Grade& grade);

}  // namespace trace

#endif
