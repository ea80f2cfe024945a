#ifndef QUICKSORT_TRACE_QUESTION_KINDS_H
#define QUICKSORT_TRACE_QUESTION_KINDS_H

// Predict's kinds of question as indices into rules::questionKinds, for
// the code that answers them. No I/O.

#include "page_rules.h"

#include <cstddef>

namespace trace::question {

enum Kind : std::size_t { iStop, jStop, exchange, pivot, range, kinds };

static_assert(kinds == rules::questionKinds.size() && rules::questionKinds[iStop] == "i-stop" &&
                  rules::questionKinds[jStop] == "j-stop" &&
                  rules::questionKinds[exchange] == "exchange" &&
                  rules::questionKinds[pivot] == "pivot" && rules::questionKinds[range] == "range",
              "a Kind for each of rules::questionKinds, in its order");

}  // namespace trace::question

#endif
