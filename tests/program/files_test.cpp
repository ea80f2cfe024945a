// Runs the built quicksort-trace where it writes files: wherever the path
// leads, and what it says, what it leaves and what it exits with when a write,
// a system call, a signal or a full disk stops it.

#include "program/trace_program.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::haveStrace;
using quicksort_tests::ownDevice;
using quicksort_tests::readFile;
using quicksort_tests::runCommand;
using quicksort_tests::runTrace;
using quicksort_tests::ScratchFolder;
using quicksort_tests::underStrace;

// The pieces one after the other, as a command or a message is put together.
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// The names in folder that the program did not mean to leave there: its
// temporary files.
std::vector<std::string> temporaryFiles(const std::string& folder) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".quicksort-trace.", 0) == 0) {
            left.push_back(entry.path().filename());
        }
    }
    return left;
}

// Notes path's inode in folder, so that a check can tell a file replaced
// from one rewritten in place.
void noteInode(const std::string& folder, const std::string& path) {
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    writeText(folder + "inode", std::to_string(status.st_ino));
}

bool sameInode(const std::string& folder, const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return readFile(folder + "inode") == std::to_string(status.st_ino);
}

// Links link1 to linkN in folder, each to the next and the last to
// target.html, which is not there; returns link1.
std::string linkChain(const std::string& folder, int links) {
    for (int k = 1; k <= links; ++k) {
        const std::string next = k == links ? "target.html" : "link" + std::to_string(k + 1);
        symlink(next.c_str(), (folder + "link" + std::to_string(k)).c_str());
    }
    return folder + "link1";
}

// One case of --html FILE: what is at FILE before (made in folder), and
// what must hold after the run.
struct FileCase {
    const char* what;
    std::function<std::string(const std::string& folder)> make;  // returns FILE
    int status;
    std::string message;  // after "quicksort-trace: ", as withPath takes it
    std::function<void(const std::string& folder, const std::string& page)> check;
};

// message with FILE for path and FOLDER for the folder that holds it.
std::string withPath(std::string message, const std::string& path) {
    for (const auto& [name, text] :
         {std::pair{"FILE", path}, std::pair{"FOLDER", path.substr(0, path.rfind('/'))}}) {
        if (const std::size_t at = message.find(name); at != std::string::npos) {
            message.replace(at, std::string_view(name).size(), text);
        }
    }
    return message;
}

TEST(Trace, WritesThePageWhereverThePathLeads) {
    const bool root = geteuid() == 0;
    const std::vector<FileCase> cases = {
        {"a new file, with the mode any new file gets",
         [](const std::string& folder) { return folder + "page.html"; }, 0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "page.html"), page);
             const mode_t mask = umask(0);
             umask(mask);
             EXPECT_EQ(modeOf(folder + "page.html") & 0777, 0666 & ~mask);
         }},
        {"a regular file, replaced whole with its mode kept",
         [](const std::string& folder) {
             writeText(folder + "page.html", "old");
             chmod((folder + "page.html").c_str(), 0640);
             noteInode(folder, folder + "page.html");
             return folder + "page.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "page.html"), page);
             EXPECT_EQ(modeOf(folder + "page.html") & 07777, 0640U);
             EXPECT_FALSE(sameInode(folder, folder + "page.html")) << "not a new file";
         }},
        {"a symbolic link, whose target is written",
         [](const std::string& folder) {
             writeText(folder + "target.html", "old");
             symlink("target.html", (folder + "link.html").c_str());
             return folder + "link.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_TRUE(S_ISLNK(modeOf(folder + "link.html")));
             EXPECT_EQ(readFile(folder + "target.html"), page);
         }},
        {"a symbolic link up and across, from its own folder",
         [](const std::string& folder) {
             std::filesystem::create_directory(folder + "links");
             std::filesystem::create_directory(folder + "pages");
             symlink("../pages/page.html", (folder + "links/link.html").c_str());
             return folder + "links/link.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "pages/page.html"), page);
         }},
        {"a symbolic link to no file yet, whose target is made",
         [](const std::string& folder) {
             symlink("new.html", (folder + "link.html").c_str());
             return folder + "link.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_TRUE(S_ISLNK(modeOf(folder + "link.html")));
             EXPECT_EQ(readFile(folder + "new.html"), page);
         }},
        {"a chain of 40 symbolic links, as many as the kernel follows",
         [](const std::string& folder) { return linkChain(folder, 40); }, 0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "target.html"), page);
         }},
        {"a chain of 41 symbolic links, refused",
         [](const std::string& folder) { return linkChain(folder, 41); }, 2,
         "cannot write FILE: Too many levels of symbolic links",
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_FALSE(std::filesystem::exists(folder + "target.html"));
         }},
        {"a path through a regular file, refused",
         [](const std::string& folder) {
             writeText(folder + "file", "old");
             return folder + "file/page.html";
         },
         2, "cannot write FILE: Not a directory",
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_EQ(readFile(folder + "file"), "old");
         }},
        {"a hard link, which stays one, emptied first",
         [](const std::string& folder) {
             writeText(folder + "a.html", std::string(1 << 20, 'x'));
             link((folder + "a.html").c_str(), (folder + "b.html").c_str());
             noteInode(folder, folder + "a.html");
             return folder + "a.html";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + "b.html"), page);
             EXPECT_TRUE(sameInode(folder, folder + "a.html"));
         }},
        {"a read-only file, refused untouched, even by root",
         [](const std::string& folder) {
             writeText(folder + "page.html", "old");
             chmod((folder + "page.html").c_str(), 0444);
             return folder + "page.html";
         },
         2, "cannot write FILE: Permission denied",
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_EQ(readFile(folder + "page.html"), "old");
             EXPECT_EQ(modeOf(folder + "page.html") & 07777, 0444U);
         }},
        {"a directory, refused",
         [](const std::string& folder) {
             std::filesystem::create_directory(folder + "page.html");
             return folder + "page.html";
         },
         2, "cannot write FILE: Is a directory",
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_TRUE(std::filesystem::is_empty(folder + "page.html"));
         }},
        {"a name of 255 bytes",
         [](const std::string& folder) { return folder + std::string(250, 'p') + ".html"; }, 0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_EQ(readFile(folder + std::string(250, 'p') + ".html"), page);
         }},
        {"a folder that is not there",
         [](const std::string& folder) { return folder + "missing/page.html"; }, 2,
         "cannot write FILE: the folder FOLDER does not exist",
         [](const std::string& /*folder*/, const std::string& /*page*/) {}},
        {"a socket, which no file can be opened on",
         [](const std::string& folder) {
             std::string path = folder + "socket";
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             close(fd);
             return path;
         },
         2, std::string("cannot write FILE: ") + std::strerror(ENXIO),
         [](const std::string& folder, const std::string& /*page*/) {
             EXPECT_TRUE(S_ISSOCK(modeOf(folder + "socket")));
         }},
        {"a FIFO, written straight into for its reader",
         [](const std::string& folder) {
             mkfifo((folder + "fifo").c_str(), 0600);
             return folder + "fifo";
         },
         0, "",
         [](const std::string& folder, const std::string& page) {
             EXPECT_TRUE(S_ISFIFO(modeOf(folder + "fifo")));
             EXPECT_EQ(readFile(folder + "read"), page);
         }},
    };
    std::vector<FileCase> all = cases;
    // A character device node of the test's own, with the numbers of
    // /dev/null, then of /dev/full: only root may make one.
    if (root) {
        all.push_back({"a character device, written straight into",
                       [](const std::string& folder) {
                           mknod((folder + "null").c_str(), S_IFCHR | 0666, makedev(1, 3));
                           return folder + "null";
                       },
                       0, "",
                       [](const std::string& folder, const std::string& /*page*/) {
                           EXPECT_TRUE(S_ISCHR(modeOf(folder + "null")));
                       }});
        all.push_back({"a file of another owner, replaced whole with its owner kept",
                       [](const std::string& folder) {
                           writeText(folder + "page.html", "old");
                           EXPECT_EQ(chown((folder + "page.html").c_str(), 12345, 12345), 0);
                           noteInode(folder, folder + "page.html");
                           return folder + "page.html";
                       },
                       0, "",
                       [](const std::string& folder, const std::string& page) {
                           EXPECT_EQ(readFile(folder + "page.html"), page);
                           struct stat status {};
                           EXPECT_EQ(stat((folder + "page.html").c_str(), &status), 0);
                           EXPECT_EQ(status.st_uid, 12345U);
                           EXPECT_EQ(status.st_gid, 12345U);
                           EXPECT_FALSE(sameInode(folder, folder + "page.html"));
                       }});
        all.push_back({"a character device that fails, a write error",
                       [](const std::string& folder) {
                           mknod((folder + "full").c_str(), S_IFCHR | 0666, makedev(1, 7));
                           return folder + "full";
                       },
                       1, std::string("write error: ") + std::strerror(ENOSPC),
                       [](const std::string& folder, const std::string& /*page*/) {
                           EXPECT_TRUE(S_ISCHR(modeOf(folder + "full")));
                       }});
    } else {
        std::printf("skipped the character device cases: only root can make a device node\n");
    }
    const std::vector<std::string> values = {"3", "7", "1", "9", "4"};
    // The page and the picture go by the same rules.
    for (const std::string option : {"--html", "--svg"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> toStandardOutput = {option, "-"};
        toStandardOutput.insert(toStandardOutput.end(), values.begin(), values.end());
        const CommandRun standard = runTrace(toStandardOutput);
        ASSERT_EQ(standard.exitStatus, 0) << standard.err;
        const std::string& page = standard.out;
        EXPECT_EQ(page.rfind(option == "--html" ? "<!DOCTYPE html>" : "<svg ", 0), 0U)
            << option << " - writes to standard output";
        for (const FileCase& fileCase : all) {
            SCOPED_TRACE(fileCase.what);
            const ScratchFolder folder;
            const std::string path = fileCase.make(folder.path());
            std::vector<std::string> args = {option, path};
            args.insert(args.end(), values.begin(), values.end());
            // A FIFO's reader runs beside the program, as a shell's would.
            std::thread reader;
            std::error_code unreadable;  // a loop of links has no status
            if (std::filesystem::is_fifo(path, unreadable)) {
                reader = std::thread(
                    [&] { writeText(folder.path() + "read", readFile(folder.path() + "fifo")); });
            }
            const CommandRun run = runTrace(args);
            if (reader.joinable()) {
                reader.join();
            }
            EXPECT_EQ(run.exitStatus, fileCase.status);
            EXPECT_EQ(run.err, fileCase.status == 0
                                   ? ""
                                   : "quicksort-trace: " + withPath(fileCase.message, path) + "\n");
            EXPECT_EQ(run.out, "");
            fileCase.check(folder.path(), page);
            EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
        }
    }
}

TEST(Trace, ReportsWriteErrorAndFails) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "/dev/full is not available";
    }
    const CommandRun run = runTrace({"3", "1", "2"}, "", "/dev/full");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err,
              std::string("quicksort-trace: write error: ") + std::strerror(ENOSPC) + "\n");
}

// A device written straight into, whose close fails too: the write's error
// is the one reported, and where the write went well, the close's.
TEST(Trace, ReportsTheFirstErrorOfADeviceItWrites) {
    if (!haveStrace() || access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "needs strace (Debian package strace) and /dev/full";
    }
    const ScratchFolder folder;
    for (const auto& [device, error] :
         std::vector<std::pair<std::string, int>>{{ownDevice("/dev/full", folder.path()), ENOSPC},
                                                  {ownDevice("/dev/null", folder.path()), EIO}}) {
        // Only the closes of the device fail.
        const CommandRun run =
            underStrace("close", "error=EIO", {"--html", device, "3", "1", "2"}, device);
        EXPECT_EQ(run.exitStatus, 1) << device;
        EXPECT_EQ(run.err,
                  std::string("quicksort-trace: write error: ") + std::strerror(error) + "\n");
        EXPECT_TRUE(S_ISCHR(modeOf(device))) << device << " is a device still";
    }
}

// What is at the page's path before a run: nothing, a file of its own, or
// one with a second name, which is rewritten in place.
enum class Before { nothing, file, linked };

// What a page holds before it is written: longer than any new page here,
// so that a rewrite in place that stops early leaves some of it behind.
const std::string oldPage = "old" + std::string(std::size_t{1} << 20, 'o');

// Makes page as before says, holding oldPage; its second name is page + "2".
void makeBefore(Before before, const std::string& page) {
    if (before != Before::nothing) {
        writeText(page, oldPage);
    }
    if (before == Before::linked) {
        link(page.c_str(), (page + "2").c_str());
    }
}

// How many close calls quicksort-trace makes with args up to and including
// that of its temporary file, as strace's when= counts them; 0 if it makes
// none.
int closesUpToTheTemporary(const std::vector<std::string>& args) {
    const ScratchFolder folder;
    std::vector<std::string> command = {
        QUICKSORT_STRACE_PATH,         "-o", folder.path() + "log", "-E",
        "ASAN_OPTIONS=detect_leaks=0", "-e", "trace=openat,close",  QUICKSORT_TRACE_PATH};
    command.insert(command.end(), args.begin(), args.end());
    runCommand(command);
    std::istringstream log(readFile(folder.path() + "log"));
    int closes = 0;
    std::string temporaryClose;
    for (std::string line; std::getline(log, line);) {
        if (line.find(".quicksort-trace.") != std::string::npos) {
            temporaryClose = "close(" + line.substr(line.rfind('=') + 2) + ")";
        } else if (line.rfind("close(", 0) == 0) {
            ++closes;
            if (!temporaryClose.empty() && line.rfind(temporaryClose, 0) == 0) {
                return closes;
            }
        }
    }
    return 0;
}

// System calls that fail, or are cut short, under strace: the text's write,
// and each step of writing a page, which then leaves the old file as it was
// and no temporary file, unless the message says otherwise; a write
// interrupted, or that wrote nothing, is tried again.
TEST(Trace, ReportsASystemCallThatFails) {
    if (!haveStrace()) {
        GTEST_SKIP() << "strace not found (Debian package strace)";
    }
    const CommandRun text = underStrace("write", "error=EIO:when=1", {"--random", "3000"});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(text.err, std::string("quicksort-trace: write error: ") + std::strerror(EIO) + "\n");
    struct Injected {
        const char* calls;
        std::string inject;
        Before before;
        int status;
        std::string message;  // as withPath takes it
        bool whole = true;    // the page is left old or new, not part of either
    };
    const std::string cannotWrite = "cannot write FILE: ";
    const ScratchFolder elsewhere;
    writeText(elsewhere.path() + "page.html", "old");
    const int temporaryClose =
        closesUpToTheTemporary({"--html", elsewhere.path() + "page.html", "3", "1", "2"});
    ASSERT_GT(temporaryClose, 0) << "no temporary file was closed";
    std::vector<Injected> cases = {
        {"write", "error=ENOSPC:when=1", Before::nothing, 1, cannotWrite + std::strerror(ENOSPC)},
        {"write", "error=EPERM:when=1", Before::file, 1, cannotWrite + std::strerror(EPERM)},
        {"write", "error=EINTR:when=1", Before::file, 0, ""},
        {"write", "retval=0:when=1", Before::file, 0, ""},
        {"fchmod", "error=EPERM", Before::file, 1,
         std::string("cannot set the mode of the new FILE: ") + std::strerror(EPERM)},
        {"close", "error=EIO:when=" + std::to_string(temporaryClose), Before::file, 1,
         cannotWrite + std::strerror(EIO)},
        {"rename", "error=EIO", Before::file, 1,
         std::string("cannot rename the temporary file to FILE: ") + std::strerror(EIO)},
        // A file with a second name is rewritten in place, once its space is
        // reserved; without a reservation the rewrite goes ahead.
        {"fallocate", "error=ENOSPC", Before::linked, 1, cannotWrite + std::strerror(ENOSPC)},
        {"fallocate", "error=EDQUOT", Before::linked, 1, cannotWrite + std::strerror(EDQUOT)},
        {"fallocate", "error=EOPNOTSUPP", Before::linked, 0, ""},
        {"write", "error=EIO:when=1", Before::linked, 1, cannotWrite + std::strerror(EIO)},
        {"ftruncate", "error=EIO", Before::linked, 1,
         cannotWrite + std::strerror(EIO) + "; it now holds neither its old content nor the new",
         false},
        // A new file that cannot take the old one's owner and group gives
        // way to a rewrite in place.
        {"fchown", "error=EPERM", Before::file, 0, ""},
    };
    const CommandRun expected = runTrace({"--html", "-", "3", "1", "2"});
    for (Injected& injected : cases) {
        SCOPED_TRACE(std::string(injected.calls) + " " + injected.inject);
        const ScratchFolder folder;
        const std::string page = folder.path() + "page.html";
        makeBefore(injected.before, page);
        const CommandRun run =
            underStrace(injected.calls, injected.inject, {"--html", page, "3", "1", "2"});
        EXPECT_EQ(run.exitStatus, injected.status);
        EXPECT_EQ(run.err, injected.status == 0
                               ? ""
                               : "quicksort-trace: " + withPath(injected.message, page) + "\n");
        EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
        if (injected.status == 0) {
            EXPECT_EQ(readFile(page), expected.out);
        } else if (injected.before == Before::nothing) {
            EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "something was left behind";
        } else if (injected.whole) {
            EXPECT_TRUE(readFile(page) == oldPage) << "the old page changed";
        }
        if (injected.before == Before::linked) {
            EXPECT_TRUE(readFile(page + "2") == readFile(page))
                << "the names share the file no more";
        }
    }
}

// With a partition that departs from the scan, the program says so and
// exits with status 3, and writes nothing, whatever the output asked for.
TEST(Trace, ReportsABrokenPartitionAndWritesNothing) {
    const ScratchFolder folder;
    for (const std::vector<std::string>& output : {std::vector<std::string>{},
                                                   {"--calls"},
                                                   {"--json"},
                                                   {"--svg", "-"},
                                                   {"--html", folder.path() + "page.html"}}) {
        std::vector<std::string> command = {QUICKSORT_TRACE_BROKEN_PATH};
        command.insert(command.end(), output.begin(), output.end());
        for (const char* value : {"3", "7", "1", "9", "4"}) {
            command.emplace_back(value);
        }
        const CommandRun run = runCommand(command);
        EXPECT_EQ(run.exitStatus, 3) << command[1];
        EXPECT_EQ(run.err,
                  "quicksort-trace: internal error: partition(0, 4) differs from the two-index "
                  "scan\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "a page was written";
    // --measure counts through the same broken partition, and says so too.
    for (const auto& [shapes, shown] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--measure", "random", "--sizes", "16..32"}, "random at 16"},
             {{"--measure", "values", "3", "7", "1", "9", "4"}, "values at 5"},
             {{"--measure", "ascending", "--svg", "-", "--sizes", "16..16"}, "ascending at 16"}}) {
        std::vector<std::string> command = {QUICKSORT_TRACE_BROKEN_PATH};
        command.insert(command.end(), shapes.begin(), shapes.end());
        const CommandRun run = runCommand(command);
        EXPECT_EQ(run.exitStatus, 3) << shown;
        EXPECT_EQ(run.err, "quicksort-trace: internal error: partition put a pivot of " + shown +
                               " values where the scan would not\n");
        EXPECT_EQ(run.out, "") << shown;
    }
}

// With standard input closed, the temporary file may be descriptor 0, and
// is written like any other.
// So may a file rewritten in place, one of two names, be opened as
// descriptor 0.
TEST(Trace, WritesAPageWithStandardInputClosed) {
    const ScratchFolder folder;
    const std::string page = runTrace({"--html", "-", "3", "1", "2"}).out;
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "rewritten in place" : "replaced whole");
        const std::string path = folder.path() + (linked ? "linked.html" : "page.html");
        if (linked) {
            writeText(path, "old");
            ASSERT_EQ(link(path.c_str(), (path + "2").c_str()), 0);
        }
        const CommandRun run = runCommand(
            {"/bin/sh", "-c",
             std::string("exec ") + QUICKSORT_TRACE_PATH + " --html '" + path + "' 3 1 2 <&-"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(readFile(path), page);
    }
    EXPECT_EQ(readFile(folder.path() + "linked.html2"), page) << "one file of two names";
    EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
}

// A signal that ends the program while it writes a page leaves no temporary
// file and a page either old or whole, and the program ends by that signal:
// strace sends it as the page's first write starts, which is mid-page for
// a file replaced (its temporary file is written) and for one rewritten in
// place (the signal waits). One the program was started ignoring stays
// ignored.
// SIGXFSZ, ignored while the page is written, ends nothing: the page is
// written whole. The signals that dump core are sent with no core to dump.
TEST(Trace, EndsBySignalLeavingNoTemporaryFile) {
    if (!haveStrace()) {
        GTEST_SKIP() << "strace not found (Debian package strace)";
    }
    const struct rlimit noCore {};
    setrlimit(RLIMIT_CORE, &noCore);
    const std::string page = runTrace({"--html", "-", "3", "1", "2"}).out;
    const std::vector<std::pair<int, const char*>> signals = {
        {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"},
        {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}, {SIGVTALRM, "SIGVTALRM"},
        {SIGPROF, "SIGPROF"}, {SIGXCPU, "SIGXCPU"}, {SIGPIPE, "SIGPIPE"}, {SIGXFSZ, "SIGXFSZ"}};
    for (const auto& [signal, name] : signals) {
        for (const Before before : {Before::nothing, Before::file, Before::linked}) {
            SCOPED_TRACE(std::string(name) + ", before " +
                         std::to_string(static_cast<int>(before)));
            const ScratchFolder folder;
            const std::string path = folder.path() + "page.html";
            makeBefore(before, path);
            const CommandRun run = underStrace("write", std::string("signal=") + name + ":when=1",
                                               {"--html", path, "3", "1", "2"});
            EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
            if (signal == SIGXFSZ) {
                EXPECT_EQ(run.exitStatus, 0) << run.err;
                EXPECT_TRUE(readFile(path) == page) << "the page is not whole";
                continue;
            }
            EXPECT_EQ(run.signal, signal);
            if (before == Before::nothing) {
                EXPECT_FALSE(std::filesystem::exists(path));
            } else if (before == Before::file) {
                EXPECT_TRUE(readFile(path) == oldPage) << "the old page changed";
            } else {
                EXPECT_TRUE(readFile(path) == page) << "the rewrite did not finish first";
                EXPECT_TRUE(readFile(path + "2") == page) << "its second name";
            }
        }
    }
    const ScratchFolder folder;
    const CommandRun ignored =
        runCommand({"/bin/sh", "-c",
                    "trap '' HUP; exec " + std::string(QUICKSORT_STRACE_PATH) +
                        " -o /dev/null -E ASAN_OPTIONS=detect_leaks=0 -e trace=write -e "
                        "inject=write:signal=SIGHUP:when=1 " +
                        QUICKSORT_TRACE_PATH + " --html '" + folder.path() + "page.html' 3 1 2"});
    EXPECT_EQ(ignored.exitStatus, 0) << ignored.err;
    EXPECT_EQ(readFile(folder.path() + "page.html"), page);
}

// Past the file size limit (ulimit -f) a write fails as any write does: the
// program says so and exits 1, and the page that was there stays, byte for
// byte, with no temporary file beside it.
TEST(Trace, ReportsTheFileSizeLimitAsAFailedWrite) {
    const std::string program = QUICKSORT_TRACE_PATH;
    const std::string tooLarge = std::strerror(EFBIG);
    const ScratchFolder standard;
    const CommandRun text =
        runCommand({"/bin/sh", "-c",
                    "ulimit -f 100; exec " + program + " --random 400 --steps > '" +
                        standard.path() + "out'"});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(text.err, "quicksort-trace: write error: " + tooLarge + "\n");
    for (const Before before : {Before::nothing, Before::file, Before::linked}) {
        SCOPED_TRACE("before " + std::to_string(static_cast<int>(before)));
        const ScratchFolder folder;
        const std::string page = folder.path() + "page.html";
        makeBefore(before, page);
        const CommandRun run =
            runCommand({"/bin/sh", "-c",
                        joined({"ulimit -f 100; exec ", program, " --html '", page, "' 3 1 2"})});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, joined({"quicksort-trace: cannot write ", page, ": ", tooLarge, "\n"}));
        EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
        if (before == Before::nothing) {
            EXPECT_FALSE(std::filesystem::exists(page));
        } else {
            EXPECT_TRUE(readFile(page) == oldPage) << "the old page changed";
        }
    }
}

// A name of one of the program's own descriptors is written into that
// descriptor as it stands, as a shell's redirection to it would: appended
// to a file opened to append, passed whole down a pipe and into a process
// substitution, and never replaced by a new file.
TEST(Trace, WritesIntoItsOwnDescriptorsAsTheyStand) {
    const std::string picture = runTrace({"--svg", "-", "3", "1", "2"}).out;
    const std::string program = QUICKSORT_TRACE_PATH;
    const ScratchFolder folder;
    // Each command, with {P} for the program and {F} for the scratch folder,
    // and what the file log then holds before the picture.
    const auto filled = [&](std::string command) {
        for (const auto& [name, text] :
             {std::pair{"{P}", program}, std::pair{"{F}", folder.path()}}) {
            for (std::size_t at = command.find(name); at != std::string::npos;
                 at = command.find(name)) {
                command.replace(at, std::string_view(name).size(), text);
            }
        }
        return command;
    };
    for (const auto& [pattern, before] : std::vector<std::pair<std::string, std::string>>{
             {"echo old > {F}log; {P} --svg /dev/stdout 3 1 2 >> {F}log", "old\n"},
             {"echo old > {F}log; {P} --svg /dev/stderr 3 1 2 2>> {F}log", "old\n"},
             {"echo old > {F}log; {P} --svg /proc/self/fd/3 3 1 2 3>> {F}log", "old\n"},
             {"echo old > {F}log; ln -sf /dev/stdout {F}link; {P} --svg {F}link 3 1 2 >> {F}log",
              "old\n"},
             {"echo old > {F}log; {P} --svg /dev/stdout 3 1 2 > {F}log", ""},
             {"set -o pipefail; {P} --svg /dev/stdout 3 1 2 | cat > {F}log", ""},
             {"{P} --svg >(cat > {F}log) 3 1 2 && wait $!", ""},
         }) {
        const std::string command = filled(pattern);
        SCOPED_TRACE(command);
        const CommandRun run = runCommand({"/bin/bash", "-c", command});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(readFile(folder.path() + "log"), before + picture);
        EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
    }
    // Closed, or past any descriptor's number.
    for (const char* name : {"/dev/fd/9", "/dev/fd/99999999999"}) {
        const CommandRun closed =
            runCommand({"/bin/bash", "-c", joined({program, " --svg ", name, " 3 1 2"})});
        EXPECT_EQ(closed.exitStatus, 2);
        EXPECT_EQ(closed.err, joined({"quicksort-trace: cannot write ", name, ": ",
                                      std::strerror(EBADF), "\n"}));
    }
    // A name there that is no number names no descriptor, and no file can
    // be made beside them.
    for (const char* folder : {"/dev/fd", "/proc/self/fd"}) {
        const std::string name = std::string(folder) + "/1x";
        const CommandRun refused =
            runCommand({"/bin/bash", "-c", joined({program, " --svg ", name, " 3 1 2"})});
        EXPECT_EQ(refused.exitStatus, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "quicksort-trace: cannot write " + name + ": the folder " + folder +
                                   " holds only the program's open descriptors, each named by "
                                   "its number\n");
    }
}

// A user who is not root keeps a file's owner, group and mode, whatever
// their own primary group: replaced whole where the new file can take them
// (the user's own file, in one of the user's groups), else rewritten in
// place. Run as the user nobody, in a folder of theirs.
TEST(Trace, KeepsTheGroupOfAFileItsUserRewrites) {
    constexpr uid_t nobody = 65534;
    constexpr gid_t usersGroup = 100;   // one of nobody's groups below, not the primary
    constexpr gid_t otherGroup = 4242;  // not one of nobody's groups
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can make another user's file and run as that user";
    }
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --groups=100 ";
    const std::string program = QUICKSORT_TRACE_PATH;
    if (runCommand({"/bin/sh", "-c", asNobody + "test -x " + program}).exitStatus != 0) {
        GTEST_SKIP() << "setpriv (util-linux) cannot run " << program << " as user 65534";
    }
    const std::string picture = runTrace({"--svg", "-", "3", "1", "2"}).out;
    struct Case {
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool replaced;
    };
    // The last case is a file of root's that the group may write: a new
    // file would be nobody's, so it too is rewritten in place.
    for (const auto& [owner, group, mode, replaced] :
         {Case{nobody, usersGroup, 0640, true}, Case{nobody, otherGroup, 0640, false},
          Case{0, usersGroup, 0660, false}}) {
        SCOPED_TRACE("owner " + std::to_string(owner) + ", group " + std::to_string(group));
        const ScratchFolder folder;
        ASSERT_EQ(chown(folder.path().c_str(), nobody, nobody), 0);
        const std::string path = folder.path() + "out.svg";
        writeText(path, "old");
        ASSERT_EQ(chown(path.c_str(), owner, group), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        noteInode(folder.path(), path);
        const CommandRun run =
            runCommand({"/bin/sh", "-c", joined({asNobody, program, " --svg '", path, "' 3 1 2"})});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(readFile(path), picture);
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, owner);
        EXPECT_EQ(status.st_gid, group);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(sameInode(folder.path(), path), !replaced);
        EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
    }
}

// A small file system of its own, mounted for a test and unmounted after.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        mkdir(path().c_str(), 0755);
        if (mount("tmpfs", path().c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) !=
            0) {
            error_ = std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (error_.empty()) {
            umount(path().c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Why it could not be mounted, or "".
    const std::string& error() const { return error_; }
    std::string path() const { return folder_.path() + "disk/"; }

private:
    ScratchFolder folder_;
    std::string error_;
};

// On a full disk the page is not written, and what was there stays byte for
// byte: a file replaced whole, one with a second name (rewritten in place,
// once the space is reserved, which counts the space the file holds
// already) and one reached by a symbolic link.
TEST(Trace, LeavesThePageAsItWasOnAFullDisk) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can mount the small file system these cases need";
    }
    const std::string page = runTrace({"--html", "-", "3", "7", "1", "9", "4"}).out;
    const std::size_t size = page.size();
    struct DiskCase {
        const char* what;
        std::size_t oldSize;  // the old file's
        bool linked;          // it has a second name
        bool throughLink;     // the program is given a symbolic link to it
        int status;
    };
    // Each disk holds twice the page, with half the page free besides the
    // old file.
    for (const DiskCase& diskCase : {
             DiskCase{"a file replaced whole", size / 4, false, false, 1},
             DiskCase{"a file with a second name", size / 4, true, false, 1},
             DiskCase{"a symbolic link's target", size / 4, false, true, 1},
             DiskCase{"a second name, with room beside the old blocks", size * 3 / 4, true, false,
                      0},
             DiskCase{"a file replaced whole, without that room", size * 3 / 4, false, false, 1},
         }) {
        SCOPED_TRACE(diskCase.what);
        const SmallDisk disk(2 * size);
        if (!disk.error().empty()) {
            GTEST_SKIP() << "cannot mount a small file system: " << disk.error();
        }
        const std::string old = std::string(diskCase.oldSize / 2, 'o') +
                                std::string(diskCase.oldSize - diskCase.oldSize / 2, 'x');
        writeText(disk.path() + "filler", std::string(2 * size - size / 2 - old.size(), 'f'));
        writeText(disk.path() + "old.html", old);
        if (diskCase.linked) {
            link((disk.path() + "old.html").c_str(), (disk.path() + "other.html").c_str());
        }
        std::string target = disk.path() + "old.html";
        if (diskCase.throughLink) {
            symlink("old.html", (disk.path() + "link.html").c_str());
            target = disk.path() + "link.html";
        }
        const CommandRun run = runTrace({"--html", target, "3", "7", "1", "9", "4"});
        EXPECT_EQ(run.exitStatus, diskCase.status);
        const std::string expected = diskCase.status == 0 ? page : old;
        EXPECT_EQ(run.err, diskCase.status == 0 ? ""
                                                : "quicksort-trace: cannot write " + target + ": " +
                                                      std::strerror(ENOSPC) + "\n");
        EXPECT_TRUE(readFile(disk.path() + "old.html") == expected) << "the file changed";
        if (diskCase.linked) {
            EXPECT_TRUE(readFile(disk.path() + "other.html") == expected) << "its second name";
        }
        EXPECT_EQ(temporaryFiles(disk.path()), std::vector<std::string>{});
    }
}

// Only "-" alone is standard output: a relative name that sorts before it
// is a file like any other.
TEST(Trace, WritesAFileNamedLikeNoOther) {
    const ScratchFolder folder;
    const CommandRun run = runCommand(
        {"/bin/sh", "-c",
         "cd '" + folder.path() + "' && " + QUICKSORT_TRACE_PATH + " --html +page.html 1"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(folder.path() + "+page.html").rfind("<!DOCTYPE html>", 0), 0U);
}

}  // namespace
