#ifndef QUICKSORT_TRACE_FILE_OUTPUT_H
#define QUICKSORT_TRACE_FILE_OUTPUT_H

// Writes finished output to the file a user named, as a careful Unix tool
// does, so that what is there is never lost by accident:
// - "-" is standard output;
// - a symbolic link is followed, and the file it names is written;
// - a device, FIFO or socket is written straight into;
// - a regular file is replaced whole through a temporary file beside it,
//   keeping its mode and owner, or rewritten in place where replacing it
//   would split its hard links or give it to another owner, once the space
//   the new content needs is reserved;
// - SIGHUP, SIGINT or SIGTERM during the write leave no temporary file, and
//   wait until a file rewritten in place holds the whole new content;
// - a new file gets the mode any new file gets;
// - a directory, or a file the user may not write, is refused untouched.

#include <string>
#include <string_view>

namespace trace {

enum class FileOutcome {
    written,
    // Writing failed: a full disk, a failing device or standard output. A
    // regular file that was replaced keeps its old content, and so does one
    // rewritten in place unless the message says otherwise.
    writeError,
    refused,  // the target was refused before anything was written
};

struct FileResult {
    FileOutcome outcome = FileOutcome::written;
    std::string message;  // what failed, naming the path, unless written
};

FileResult writeOutputFile(const std::string& path, std::string_view text);

}  // namespace trace

#endif
