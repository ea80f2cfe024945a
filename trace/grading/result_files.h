#ifndef QUICKSORT_TRACE_RESULT_FILES_H
#define QUICKSORT_TRACE_RESULT_FILES_H

// Reading the result files --grade is given: each a regular file, a pipe or
// FIFO, or standard input, of at most a bound no result the page saves
// comes near.

#include <optional>
#include <string>

namespace trace {

// A result file's text, or standard input's for "-"; or nothing, with why
// in problem. A file is opened without waiting, so that a FIFO with no
// writer is not waited on; only a regular file or a pipe is read.
std::optional<std::string> resultFile(const std::string& path, std::string& problem);

}  // namespace trace

#endif
