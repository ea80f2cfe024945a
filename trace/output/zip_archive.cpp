#include "output/zip_archive.h"

#include <zip.h>

#include <cstdio>
#include <memory>

namespace trace {

namespace {

struct ErrorFreed {
    void operator()(zip_error_t* error) const { zip_error_fini(error); }
};

// Drops a hold on the buffer source the archive is written into.
struct SourceFreed {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The bytes source holds, once the archive written into it is closed.
std::optional<std::string> bytesOf(zip_source_t* source, std::string& error) {
    if (zip_source_open(source) != 0) {
        error = zip_error_strerror(zip_source_error(source));
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    for (zip_int64_t read = 0; (read = zip_source_read(source, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(read));
    }
    zip_source_close(source);
    return bytes;
}

}  // namespace

std::optional<std::string> zipArchive(const std::vector<ZipEntry>& entries, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    const std::unique_ptr<zip_error_t, ErrorFreed> freedError(&zipError);
    // The archive is written into a buffer source, kept past the archive's close.
    const std::unique_ptr<zip_source_t, SourceFreed> source(
        zip_source_buffer_create(nullptr, 0, 0, &zipError));
    zip_t* const archive =
        source ? zip_open_from_source(source.get(), ZIP_TRUNCATE, &zipError) : nullptr;
    if (archive == nullptr) {
        error = zip_error_strerror(&zipError);
        return std::nullopt;
    }
    zip_source_keep(source.get());
    for (const ZipEntry& entry : entries) {
        // The entry's bytes are read at the archive's close, and outlive it.
        zip_source_t* const data =
            zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        if (data == nullptr ||
            zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(data);
            error = zip_strerror(archive);
            zip_discard(archive);
            return std::nullopt;
        }
    }
    if (zip_close(archive) != 0) {
        error = zip_strerror(archive);
        zip_discard(archive);
        return std::nullopt;
    }
    return bytesOf(source.get(), error);
}

}  // namespace trace
