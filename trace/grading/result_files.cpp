#include "grading/result_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trace {

namespace {

// The bytes of a result file, up to a bound no result of the page's comes
// near (it asks on at most rules::boxLimit values); or why they cannot be
// read.
constexpr std::size_t resultBytes = 1 << 19;

// Reads fd to its end, growing as it reads, or up to one byte past the
// bound; false with errno where a read fails.
bool readBounded(int fd, std::string& text) {
    char buffer[1 << 16];
    while (text.size() <= resultBytes) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> resultFile(const std::string& path, std::string& problem) {
    const bool standardInput = path == "-";
    const int fd =
        standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot read it: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (!standardInput) {
        struct stat status {};
        if (fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))) {
            problem = "not a regular file or a pipe";
            close(fd);
            return std::nullopt;
        }
        // A pipe or FIFO is read as standard input is, waiting on its
        // writer; one that no one writes to reads as empty at once.
        const int flags = fcntl(fd, F_GETFL);
        if (S_ISFIFO(status.st_mode) &&
            (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
            problem = std::string("cannot read it: ") + std::strerror(errno);
            close(fd);
            return std::nullopt;
        }
    }
    std::string text;
    const bool read = readBounded(fd, text);
    const int error = errno;
    if (!standardInput) {
        close(fd);
    }
    if (!read) {
        problem = std::string("cannot read it: ") + std::strerror(error);
        return std::nullopt;
    }
    if (text.size() > resultBytes) {
        problem = "more than " + std::to_string(resultBytes) + " bytes, more than a result holds";
        return std::nullopt;
    }
    return text;
}

}  // namespace trace
