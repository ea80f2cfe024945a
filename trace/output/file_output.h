#ifndef QUICKSORT_TRACE_FILE_OUTPUT_H
#define QUICKSORT_TRACE_FILE_OUTPUT_H

// Writes an output, as it is made, to the file a user named, as a careful
// Unix tool does, so that what is there is never lost by accident:
// - "-" is standard output;
// - a name of one of the program's descriptors (/dev/stdout, /dev/stderr,
//   /dev/fd/N, /proc/self/fd/N, as a process substitution passes) is
//   written into that descriptor as it stands, at its offset, appending
//   where it appends, as a shell's redirection would;
// - a symbolic link is followed, and the file it names is written;
// - a device, FIFO or socket is written straight into;
// - a regular file is replaced whole through a temporary file beside it,
//   keeping its mode, owner and group, or rewritten in place where
//   replacing it would split its hard links or could not keep its owner or
//   group, once the space the new content needs is reserved;
// - a signal that would end the program during the write leaves no
//   temporary file, and waits until a file rewritten in place holds the
//   whole new content; past the file size limit, the write fails;
// - a new file gets the mode any new file gets;
// - a directory, or a file the user may not write, is refused untouched.

#include "output/sink.h"

#include <string>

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

// Writes what produce makes to path; produce may be run twice, the first
// time to learn the output's size.
FileResult writeOutputFile(const std::string& path, const Producer& produce);

}  // namespace trace

#endif
