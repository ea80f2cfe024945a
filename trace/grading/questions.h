#ifndef QUICKSORT_TRACE_QUESTIONS_H
#define QUICKSORT_TRACE_QUESTIONS_H

// The questions Predict asks on a trace at an Ask setting, in the page's
// order, as the page's core/questions.js chooses them: so that a result
// can be held to the whole run the page asks. No I/O and no exceptions.

#include "core/trace.h"

#include <cstddef>
#include <vector>

namespace trace {

// A question as a result records it: its kind (an index into
// questionKinds), the call, and the step of that call that comes next (-1
// before its start); and, where the page asks it, the number the page
// gives the step it is asked before (its Step slider's, 1 the first).
// Two questions are the same where the records' fields are.
struct Question {
    std::size_t kind = 0;
    int call = 0;
    int step = 0;
    int before = 0;
    bool operator==(const Question& other) const {
        return kind == other.kind && call == other.call && step == other.step;
    }
};

// The questions the page asks on trace's calls, traced by steps or, where
// byStep is false, shown a call at a time, asking at every `every`-th
// place (1, 2 or 4).
std::vector<Question> pageQuestions(const std::vector<Call>& calls, bool byStep, int every);

}  // namespace trace

#endif
