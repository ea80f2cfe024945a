#ifndef QUICKSORT_TRACE_ZIP_ARCHIVE_H
#define QUICKSORT_TRACE_ZIP_ARCHIVE_H

// A zip archive made in memory, by libzip where the build has it.

#include <optional>
#include <string>
#include <vector>

namespace trace {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// The archive of entries, each compressed, in order; or nothing, with error
// saying why.
std::optional<std::string> zipArchive(const std::vector<ZipEntry>& entries, std::string& error);

}  // namespace trace

#endif
