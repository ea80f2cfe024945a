#include "output/zip_archive.h"

namespace trace {

// This build has no libzip: no archive is made, and the message says why.
std::optional<std::string> zipArchive(const std::vector<ZipEntry>& /*entries*/,
                                      std::string& error) {
    error = "this quicksort-trace was built without libzip (Debian package libzip-dev)";
    return std::nullopt;
}

}  // namespace trace
