#ifndef QUICKSORT_TRACE_RESULT_READER_H
#define QUICKSORT_TRACE_RESULT_READER_H

// Reading a result file: its fields around the records into a Grade, and
// its records, each checked for the fields the page writes. What the
// records say is checked against the trace elsewhere (replay.h).

#include "grading/json_input.h"
#include "grading/result.h"

#include <optional>
#include <string>
#include <vector>

namespace trace {

// A record read off the file.
struct Record {
    std::string kind;  // Predict's kind, or Partition it yourself's move
    int call = 0;
    int step = 0;
    std::vector<int> answer;
    bool answered = false;  // not skipped
    bool right = false;
    long long milliseconds = 0;
};

// The file's fields around its records, or false with grade.problem saying
// the first that is wrong.
bool readHeader(const JsonValue& root, Grade& grade);

// The record value holds, or nothing, with problem saying why it is not one.
std::optional<Record> recordOf(const JsonValue& value, bool predict, std::string& problem);

}  // namespace trace

#endif
