#include "file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace trace {

namespace {

// Links followed before the path counts as a loop, as the kernel counts.
constexpr int mostLinks = 40;

FileResult failure(FileOutcome outcome, const std::string& what, int error) {
    return {outcome, what + ": " + std::strerror(error)};
}

// Writes all of text to fd; false, with errno set, if a write fails.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The folder that holds path, ending in '/', or "" for the current one.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// What path names once symbolic links are followed (a relative link from
// the link's own folder), and its status if it exists; sets error where
// the path cannot be looked at.
struct Target {
    std::string path;
    std::optional<struct stat> status;
};

std::optional<Target> followLinks(std::string path, int& error) {
    for (int links = 0; links <= mostLinks; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return std::nullopt;
            }
            return Target{path, std::nullopt};
        }
        if (!S_ISLNK(status.st_mode)) {
            return Target{path, status};
        }
        std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t size = readlink(path.c_str(), link.data(), link.size());
        if (size < 0) {
            error = errno;
            return std::nullopt;
        }
        link.resize(static_cast<std::size_t>(size));
        if (link.empty() || link.front() != '/') {
            link.insert(0, folderOf(path));
        }
        path = link;
    }
    error = ELOOP;
    return std::nullopt;
}

bool userMayWrite(const Target& target) {
    // Even root leaves a file alone that grants no one write permission.
    return access(target.path.c_str(), W_OK) == 0 && (target.status->st_mode & 0222) != 0;
}

// Whether a new file put in place of the existing one would differ from it
// in more than its contents: other names share it, or its owner is another
// user, which only root can give a file.
bool mustRewriteInPlace(const struct stat& status) {
    return status.st_nlink > 1 || (status.st_uid != geteuid() && geteuid() != 0);
}

// Writes into what is already there: a device, a FIFO, or a regular file
// whose links or owner must stay; truncate empties a regular file first.
FileResult writeInPlace(const std::string& shown, const Target& target, std::string_view text,
                        bool truncate) {
    const int fd = open(target.path.c_str(), O_WRONLY | O_NOCTTY | (truncate ? O_TRUNC : 0));
    if (fd < 0) {
        return failure(FileOutcome::refused, "cannot write " + shown, errno);
    }
    // A device that fails is a write error, as standard output's would be;
    // a regular file that fails is the file that cannot be written.
    const FileOutcome onError = truncate ? FileOutcome::refused : FileOutcome::writeError;
    const std::string what = truncate ? "cannot write " + shown : "write error";
    if (!writeAll(fd, text)) {
        const int error = errno;
        close(fd);
        return failure(onError, what, error);
    }
    if (close(fd) != 0) {
        return failure(onError, what, errno);
    }
    return {};
}

// Replaces target whole: text goes to a temporary file beside it, which
// takes the mode (and, for root, the owner) of the file it replaces, or the
// mode any new file gets, and is then renamed over it. The temporary name
// is short, so any name the folder takes works.
FileResult replaceWhole(const std::string& shown, const Target& target, std::string_view text) {
    std::string temporary = folderOf(target.path) + ".quicksort-trace.XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return failure(FileOutcome::refused, "cannot create a temporary file beside " + shown,
                       errno);
    }
    const auto abandon = [&temporary, fd](const std::string& what, int error) {
        close(fd);
        unlink(temporary.c_str());
        return failure(FileOutcome::refused, what, error);
    };
    if (!writeAll(fd, text)) {
        return abandon("cannot write " + shown, errno);
    }
    mode_t mode = 0;
    if (target.status) {
        mode = target.status->st_mode & 07777;
        if (geteuid() == 0 && fchown(fd, target.status->st_uid, target.status->st_gid) != 0) {
            return abandon("cannot give the new " + shown + " its owner", errno);
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // mkstemp made the file private; it gets the mode decided above.
    if (fchmod(fd, mode) != 0) {
        return abandon("cannot set the mode of the new " + shown, errno);
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return failure(FileOutcome::refused, "cannot write " + shown, error);
    }
    if (rename(temporary.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return failure(FileOutcome::refused, "cannot rename the temporary file to " + shown, error);
    }
    return {};
}

}  // namespace

FileResult writeOutputFile(const std::string& path, std::string_view text) {
    if (path == "-") {
        return writeAll(STDOUT_FILENO, text)
                   ? FileResult{}
                   : failure(FileOutcome::writeError, "write error", errno);
    }
    int error = 0;
    const std::optional<Target> target = followLinks(path, error);
    if (!target) {
        return failure(FileOutcome::refused, "cannot write " + path, error);
    }
    if (!target->status) {
        return replaceWhole(path, *target, text);
    }
    const struct stat& status = *target->status;
    if (S_ISDIR(status.st_mode)) {
        return failure(FileOutcome::refused, "cannot write " + path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return writeInPlace(path, *target, text, false);
    }
    if (!userMayWrite(*target)) {
        return failure(FileOutcome::refused, "cannot write " + path, EACCES);
    }
    if (mustRewriteInPlace(status)) {
        return writeInPlace(path, *target, text, true);
    }
    return replaceWhole(path, *target, text);
}

}  // namespace trace
