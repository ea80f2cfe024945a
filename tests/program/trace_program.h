#ifndef QUICKSORT_TESTS_PROGRAM_TRACE_PROGRAM_H
#define QUICKSORT_TESTS_PROGRAM_TRACE_PROGRAM_H

// What the end-to-end tests of quicksort-trace share: running it, under
// strace too, reading a JSON array of its output, and a folder of a test's
// own.

#include "run_command.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace quicksort_tests {

inline CommandRun runTrace(const std::vector<std::string>& args, const std::string& input = "",
                           const std::string& outPath = "") {
    std::vector<std::string> command = {QUICKSORT_TRACE_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return runCommand(command, input, outPath);
}

// Whether the build found strace, which the tests that make system calls
// fail need.
inline bool haveStrace() { return !std::string(QUICKSORT_STRACE_PATH).empty(); }

// quicksort-trace under strace, with calls traced and inject done to them
// (strace's -e inject: an error, a return value or a signal), only on those
// that touch onlyPath where it is given (strace's -P); strace ends as the
// program does, by the same status or signal.
inline CommandRun underStrace(const std::string& calls, const std::string& inject,
                              const std::vector<std::string>& args,
                              const std::string& onlyPath = "") {
    std::vector<std::string> command = {QUICKSORT_STRACE_PATH, "-o", "/dev/null", "-E",
                                        "ASAN_OPTIONS=detect_leaks=0"};
    if (!onlyPath.empty()) {
        command.insert(command.end(), {"-P", onlyPath});
    }
    command.insert(command.end(), {"-e", "trace=" + calls, "-e", "inject=" + calls + ":" + inject,
                                   QUICKSORT_TRACE_PATH});
    command.insert(command.end(), args.begin(), args.end());
    return runCommand(command);
}

// A node in folder for the device at path, with its numbers, where the
// test runs as root, who may make one; else path itself. A build that
// wrongly replaces what it writes then replaces the test's own node, not
// the machine's device.
inline std::string ownDevice(const std::string& path, const std::string& folder) {
    struct stat status {};
    if (geteuid() != 0 || stat(path.c_str(), &status) != 0) {
        return path;
    }
    std::string node = folder + path.substr(path.rfind('/') + 1);
    EXPECT_EQ(mknod(node.c_str(), S_IFCHR | 0666, status.st_rdev), 0) << node;
    return node;
}

// The ints of the JSON array that follows "name": in json.
inline std::vector<int> jsonArray(const std::string& json, const std::string& name) {
    const std::size_t at = json.find("\"" + name + "\":[");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << name << " in the JSON";
        return {};
    }
    std::istringstream numbers(json.substr(json.find('[', at) + 1));
    std::vector<int> values;
    for (int value = 0; numbers >> value;) {
        values.push_back(value);
        if (numbers.peek() == ']') {
            break;
        }
        numbers.ignore(1);
    }
    return values;
}

// A folder of the test's own, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() : path_(testing::TempDir() + "quicksort-trace-XXXXXX") {
        if (mkdtemp(path_.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a folder like " << path_ << ": " << std::strerror(errno);
        }
        path_ += "/";
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace quicksort_tests

#endif
