#ifndef QUICKSORT_TRACE_FILE_OUTPUT_H
#define QUICKSORT_TRACE_FILE_OUTPUT_H

// Writes finished output to the file a user named, as a careful Unix tool
// does, so that what is there is never lost by accident:
// - "-" is standard output;
// - a symbolic link is followed, and the file it names is written;
// - a device, FIFO or socket is written straight into;
// - a regular file is replaced whole through a temporary file beside it,
//   keeping its mode and owner, or rewritten in place where replacing it
//   would split its hard links or give it to another owner;
// - a new file gets the mode any new file gets;
// - a directory, or a file the user may not write, is refused untouched.

#include <string>
#include <string_view>

namespace trace {

enum class FileOutcome {
    written,
    writeError,  // standard output or a device failed while written to
    refused,     // nothing was written, or a regular file was not replaced
};

struct FileResult {
    FileOutcome outcome = FileOutcome::written;
    std::string message;  // what failed, naming the path, unless written
};

FileResult writeOutputFile(const std::string& path, std::string_view text);

}  // namespace trace

#endif
