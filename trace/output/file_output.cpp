#include "output/file_output.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <system_error>

namespace trace {

namespace {

// Links followed before the path counts as a loop, as the kernel counts.
constexpr int mostLinks = 40;

FileResult failure(FileOutcome outcome, const std::string& what, int error) {
    return {outcome, what + ": " + std::strerror(error)};
}

// Writes text to fd; returns how much of it was written, all of it unless a
// write failed, with errno set.
std::size_t writeAll(int fd, std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    return written;
}

// Passes an output on to a descriptor in pieces of about bufferSize bytes;
// after a failed write it drops the rest, keeping why the write failed.
class DescriptorWriter {
public:
    explicit DescriptorWriter(int fd) : fd_(fd) { buffer_.reserve(bufferSize); }
    void write(std::string_view piece) {
        if (error_ != 0) {
            return;
        }
        if (buffer_.size() + piece.size() > bufferSize) {
            flush();
        }
        if (piece.size() >= bufferSize) {
            send(piece);
        } else {
            buffer_ += piece;
        }
    }
    // Writes what is left: 0, or the errno of the write that failed.
    int finish() {
        flush();
        return error_;
    }
    // Whether any byte reached the descriptor.
    bool began() const { return sent_ > 0; }

private:
    static constexpr std::size_t bufferSize = 1 << 16;

    void flush() {
        send(buffer_);
        buffer_.clear();
    }
    void send(std::string_view text) {
        if (error_ != 0 || text.empty()) {
            return;
        }
        const std::size_t written = writeAll(fd_, text);
        sent_ += written;
        if (written != text.size()) {
            error_ = errno;
        }
    }

    int fd_;
    std::string buffer_;
    std::size_t sent_ = 0;
    int error_ = 0;
};

// Makes what produce makes into writer.
void produceWith(DescriptorWriter& writer, const Producer& produce) {
    produce([&writer](std::string_view piece) { writer.write(piece); });
}

// Writes what produce makes into fd: 0, or why a write failed.
int produceInto(int fd, const Producer& produce) {
    DescriptorWriter writer(fd);
    produceWith(writer, produce);
    return writer.finish();
}

// The bytes produce makes, counted, to reserve their space before writing.
std::size_t sizeOf(const Producer& produce) {
    std::size_t size = 0;
    produce([&size](std::string_view piece) { size += piece.size(); });
    return size;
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
    std::optional<int> descriptor;  // the program's own descriptor path names
};

// Whether the folder path's file lies in is the program's own folder of
// descriptors: /proc/self/fd (as /dev/fd, /dev/stdout and /dev/stderr lead
// to) or a thread's fd folder, however the folder is named.
bool inOwnDescriptorFolder(const std::string& path) {
    const std::string folder = folderOf(path);
    char* const real = realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real == nullptr) {
        return false;
    }
    const std::string resolved = real;
    std::free(real);
    const std::string process = "/proc/" + std::to_string(getpid());
    const std::string threads = process + "/task/";
    return resolved == process + "/fd" ||
           (resolved.rfind(threads, 0) == 0 && resolved.size() > threads.size() + 3 &&
            resolved.compare(resolved.size() - 3, 3, "/fd") == 0);
}

// The descriptor path names where it is one of the program's own: a name of
// digits in the program's own folder of descriptors. A number past any int
// names no open descriptor: -1.
std::optional<int> descriptorNamed(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos ||
        !inOwnDescriptorFolder(path)) {
        return std::nullopt;
    }
    int descriptor = -1;
    const std::from_chars_result read =
        std::from_chars(name.data(), name.data() + name.size(), descriptor);
    return read.ec == std::errc{} ? descriptor : -1;
}

std::optional<Target> followLinks(std::string path, int& error) {
    for (int links = 0; links <= mostLinks; ++links) {
        if (const std::optional<int> descriptor = descriptorNamed(path)) {
            return Target{path, std::nullopt, descriptor};
        }
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return std::nullopt;
            }
            return Target{path, std::nullopt, std::nullopt};
        }
        if (!S_ISLNK(status.st_mode)) {
            return Target{path, status, std::nullopt};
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

// The signals whose default action ends a program and that it may catch,
// but SIGXFSZ, which is ignored while output is written (see
// FileSizeLimitFails).
constexpr int endingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPIPE};

sigset_t endingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : endingSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// While it lives, the ending signals wait; one that came meanwhile ends the
// program as it goes.
class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t set = endingSignalSet();
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// While it lives, SIGXFSZ is ignored, so that a write past the file size
// limit fails with EFBIG, to be reported as any failed write is, where the
// signal would end the program without a word.
class FileSizeLimitFails {
public:
    FileSizeLimitFails() {
        struct sigaction ignoring {};
        ignoring.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignoring, &previous_);
    }
    ~FileSizeLimitFails() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeLimitFails(const FileSizeLimitFails&) = delete;
    FileSizeLimitFails& operator=(const FileSizeLimitFails&) = delete;

private:
    struct sigaction previous_ {};
};

// The temporary file an ending signal removes, if there is one. An atomic
// that needs no lock is all a signal handler may read.
std::atomic<const char*> removedOnSignal{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void removeTemporaryAndEnd(int signal) {
    if (const char* const path = removedOnSignal.load()) {
        unlink(path);
    }
    // The handler was reset to the default action as it ran, so the signal,
    // raised again, ends the program with its own status once this returns.
    raise(signal);
}

// A temporary file beside a target, private to its owner, removed unless
// renamed onto the target, and removed too by an ending signal that comes
// first; a signal the program was started ignoring stays ignored. One at a
// time: the program writes one output.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& folder) : path_(folder + ".quicksort-trace.XXXXXX") {
        // The name is handed to the handler while signals wait, so that none
        // leaves the file behind, nor removes a name that is not the file.
        const SignalsHeld held;
        fd_ = mkstemp(path_.data());
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        removedOnSignal.store(path_.c_str());
        struct sigaction removing {};
        removing.sa_handler = removeTemporaryAndEnd;
        removing.sa_mask = endingSignalSet();
        removing.sa_flags = SA_RESETHAND;
        for (std::size_t k = 0; k < std::size(endingSignals); ++k) {
            sigaction(endingSignals[k], nullptr, &previous_[k]);
            if (previous_[k].sa_handler != SIG_IGN) {
                sigaction(endingSignals[k], &removing, nullptr);
            }
        }
    }
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (error_ == 0 && !renamed_) {
            const SignalsHeld held;
            unlink(path_.c_str());
            disarm();
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // 0 where the file was made, else why not.
    int error() const { return error_; }
    int fd() const { return fd_; }
    // 0, or why closing the file failed.
    int close() {
        const int closed = ::close(fd_);
        fd_ = -1;
        return closed == 0 ? 0 : errno;
    }
    // Renames the closed file to path: 0, or why that failed.
    int renameTo(const std::string& path) {
        const SignalsHeld held;
        if (rename(path_.c_str(), path.c_str()) != 0) {
            return errno;
        }
        renamed_ = true;
        disarm();
        return 0;
    }

private:
    void disarm() {
        removedOnSignal.store(nullptr);
        for (std::size_t k = 0; k < std::size(endingSignals); ++k) {
            sigaction(endingSignals[k], &previous_[k], nullptr);
        }
    }

    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    bool renamed_ = false;
    struct sigaction previous_[std::size(endingSignals)]{};
};

// Writes into one of the program's descriptors as it stands, as a shell's
// redirection to it would: at its offset, appending where it appends; it
// stays open.
FileResult writeIntoDescriptor(const std::string& shown, int fd, const Producer& produce) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        return failure(FileOutcome::refused, "cannot write " + shown, EBADF);
    }
    const int error = produceInto(fd, produce);
    return error == 0 ? FileResult{} : failure(FileOutcome::writeError, "write error", error);
}

// Writes straight into a device or a FIFO.
FileResult writeIntoDevice(const std::string& shown, const Target& target,
                           const Producer& produce) {
    const int fd = open(target.path.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) {
        return failure(FileOutcome::refused, "cannot write " + shown, errno);
    }
    int error = produceInto(fd, produce);
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? FileResult{} : failure(FileOutcome::writeError, "write error", error);
}

// Rewrites a regular file whose links, owner or group must stay. The output
// is made once to learn its size, so that its space is reserved before the
// file's first byte changes and a full disk leaves the old content whole;
// where the file system cannot reserve space, the rewrite goes ahead and a
// full disk cuts the file short. The ending signals wait until the file
// holds the whole new content.
FileResult rewriteInPlace(const std::string& shown, const Target& target, const Producer& produce) {
    const std::string what = "cannot write " + shown;
    const int fd = open(target.path.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) {
        return failure(FileOutcome::refused, what, errno);
    }
    const std::size_t bytes = sizeOf(produce);
    const auto size = static_cast<off_t>(bytes);
    // Within a file's size, a reservation passes the file size limit, which
    // a write past the limit would meet mid-file.
    struct rlimit limit {};
    const bool pastLimit = getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                           limit.rlim_cur != RLIM_INFINITY &&
                           bytes > static_cast<std::size_t>(limit.rlim_cur);
    if (pastLimit ||
        (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)) {
        const int error = pastLimit ? EFBIG : errno;
        // The content is as it was; truncating it to its own size gives back
        // what a reservation cut short took past its end, where it can.
        [[maybe_unused]] const int givenBack = ftruncate(fd, target.status->st_size);
        close(fd);
        return failure(FileOutcome::writeError, what, error);
    }
    const SignalsHeld held;
    DescriptorWriter writer(fd);
    produceWith(writer, produce);
    int error = writer.finish();
    if (error == 0 && ftruncate(fd, size) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0) {
        return {};
    }
    FileResult result = failure(FileOutcome::writeError, what, error);
    if (writer.began()) {
        result.message += "; it now holds neither its old content nor the new";
    }
    return result;
}

// Why no temporary file could be made in target's folder, in words.
FileResult cannotCreateBeside(const std::string& shown, const Target& target, int error) {
    if (error != ENOENT) {
        return failure(FileOutcome::refused, "cannot create a temporary file beside " + shown,
                       error);
    }
    std::string folder = folderOf(target.path);
    if (folder.size() > 1) {
        folder.pop_back();
    }
    // The folder of the program's descriptors holds nothing else: a name
    // there that is no descriptor's number can be no file.
    if (inOwnDescriptorFolder(target.path)) {
        return {FileOutcome::refused, "cannot write " + shown + ": the folder " + folder +
                                          " holds only the program's open descriptors, each "
                                          "named by its number"};
    }
    return {FileOutcome::refused,
            "cannot write " + shown + ": " +
                (folder.empty() ? "the current folder no longer exists"
                                : "the folder " + folder + " does not exist")};
}

// Gives the temporary file the owner (where the user is root) and the
// group of the file it replaces; false where it cannot carry them, as a
// user may give a file only a group they belong to.
bool takeOwnerAndGroup(int fd, const struct stat& status) {
    const uid_t owner = geteuid() == 0 ? status.st_uid : static_cast<uid_t>(-1);
    struct stat made {};
    return fchown(fd, owner, status.st_gid) == 0 && fstat(fd, &made) == 0 &&
           made.st_uid == status.st_uid && made.st_gid == status.st_gid;
}

// Replaces target whole: the output goes to a temporary file beside it,
// which takes the owner, group and mode of the file it replaces, or the mode
// any new file gets, and is then renamed over it; where it cannot take the
// owner and group, the file is rewritten in place. The temporary name is
// short, so any name the folder takes works.
FileResult replaceWhole(const std::string& shown, const Target& target, const Producer& produce) {
    TemporaryFile temporary(folderOf(target.path));
    if (temporary.error() != 0) {
        return cannotCreateBeside(shown, target, temporary.error());
    }
    if (target.status && !takeOwnerAndGroup(temporary.fd(), *target.status)) {
        return rewriteInPlace(shown, target, produce);
    }
    if (const int error = produceInto(temporary.fd(), produce); error != 0) {
        return failure(FileOutcome::writeError, "cannot write " + shown, error);
    }
    mode_t mode = 0;
    if (target.status) {
        mode = target.status->st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // mkstemp made the file private; it gets the mode decided above, last,
    // since a change of owner and a write by a user clear the set-ID bits.
    if (fchmod(temporary.fd(), mode) != 0) {
        return failure(FileOutcome::writeError, "cannot set the mode of the new " + shown, errno);
    }
    if (const int error = temporary.close(); error != 0) {
        return failure(FileOutcome::writeError, "cannot write " + shown, error);
    }
    if (const int error = temporary.renameTo(target.path); error != 0) {
        return failure(FileOutcome::writeError, "cannot rename the temporary file to " + shown,
                       error);
    }
    return {};
}

}  // namespace

FileResult writeOutputFile(const std::string& path, const Producer& produce) {
    const FileSizeLimitFails limited;
    if (path == "-") {
        return writeIntoDescriptor("standard output", STDOUT_FILENO, produce);
    }
    int error = 0;
    const std::optional<Target> target = followLinks(path, error);
    if (!target) {
        return failure(FileOutcome::refused, "cannot write " + path, error);
    }
    if (target->descriptor) {
        return writeIntoDescriptor(path, *target->descriptor, produce);
    }
    if (!target->status) {
        return replaceWhole(path, *target, produce);
    }
    const struct stat& status = *target->status;
    if (S_ISDIR(status.st_mode)) {
        return failure(FileOutcome::refused, "cannot write " + path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return writeIntoDevice(path, *target, produce);
    }
    if (!userMayWrite(*target)) {
        return failure(FileOutcome::refused, "cannot write " + path, EACCES);
    }
    if (mustRewriteInPlace(status)) {
        return rewriteInPlace(path, *target, produce);
    }
    return replaceWhole(path, *target, produce);
}

}  // namespace trace
