#ifndef QUICKSORT_TESTS_RUN_COMMAND_H
#define QUICKSORT_TESTS_RUN_COMMAND_H

// Runs a built program as a user would, for the end-to-end tests.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quicksort_tests {

struct CommandRun {
    int exitStatus = -1;  // -1 when the program did not exit normally
    int signal = 0;       // the signal that ended it, if one did
    std::string out;
    std::string err;
    long peakKilobytes = 0;  // the most memory resident at once, its children's too
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh file in the test's temporary directory holding text.
inline std::string tempFile(const std::string& text) {
    std::string path = testing::TempDir() + "quicksort-test-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "cannot write temporary file " << path << ": " << std::strerror(errno);
    }
    close(fd);
    return path;
}

inline void redirect(const std::string& path, int flags, int targetFd) {
    const int fd = open(path.c_str(), flags);
    if (fd < 0 || dup2(fd, targetFd) < 0) {
        _exit(127);
    }
    close(fd);
}

// Runs command (a program's path, then its arguments) with input on standard
// input; standard output goes to outPath when one is given, else it is
// captured.
inline CommandRun runCommand(std::vector<std::string> command, const std::string& input = "",
                             const std::string& outPath = "") {
    const std::string inFile = tempFile(input);
    const std::string outFile = outPath.empty() ? tempFile("") : outPath;
    const std::string errFile = tempFile("");

    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& arg : command) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        redirect(inFile, O_RDONLY, STDIN_FILENO);
        redirect(outFile, O_WRONLY | O_TRUNC, STDOUT_FILENO);
        redirect(errFile, O_WRONLY | O_TRUNC, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    CommandRun run;
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        ADD_FAILURE() << "cannot run " << command.front() << ": " << std::strerror(errno);
    } else if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.peakKilobytes = usage.ru_maxrss;
    if (outPath.empty()) {
        run.out = readFile(outFile);
        std::remove(outFile.c_str());
    }
    run.err = readFile(errFile);
    std::remove(inFile.c_str());
    std::remove(errFile.c_str());
    return run;
}

// Calls runs() until the calendar time is the same second before and after
// it, and returns that second, so that every run inside used the same seed.
template <typename Runs>
std::time_t withinOneSecond(Runs runs) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::time_t before = std::time(nullptr);
        runs();
        if (std::time(nullptr) == before) {
            return before;
        }
    }
    ADD_FAILURE() << "no attempt stayed within one second";
    return 0;
}

}  // namespace quicksort_tests

#endif
