// Every document's runs of quicksort-trace show what the program prints.

#include "program/trace_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::runTrace;

// The project's documents: the README, CONTRIBUTING.md and docs/*.md.
std::vector<std::filesystem::path> documents() {
    const std::filesystem::path source(QUICKSORT_SOURCE_DIR);
    std::vector<std::filesystem::path> found{source / "README.md", source / "CONTRIBUTING.md"};
    for (const auto& entry : std::filesystem::directory_iterator(source / "docs")) {
        if (entry.path().extension() == ".md") {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Every block of the documents that starts with "$ quicksort-trace ARGS",
// with or without "| head -n N", is what the program prints for ARGS, on
// standard output or, for bad input, on standard error.
TEST(Trace, DocumentsShowWhatTheProgramPrints) {
    const std::string command = "$ quicksort-trace ";
    int blocks = 0;
    for (const std::filesystem::path& path : documents()) {
        std::ifstream document(path);
        ASSERT_TRUE(document) << "cannot read " << path;
        for (std::string line; std::getline(document, line);) {
            if (line.rfind(command, 0) != 0) {
                continue;
            }
            std::string args = line.substr(command.size());
            std::size_t lines = std::string::npos;
            if (const std::size_t pipe = args.find(" | head -n "); pipe != std::string::npos) {
                lines = std::stoul(args.substr(pipe + 11));
                args.resize(pipe);
            }
            std::string shown;
            for (std::string next; std::getline(document, next) && next != "```";) {
                shown += next + "\n";
            }
            std::istringstream words(args);
            const std::vector<std::string> argv{std::istream_iterator<std::string>(words),
                                                std::istream_iterator<std::string>()};
            const CommandRun run = runTrace(argv);
            std::string expected;
            // What a terminal shows: a run prints either its trace or its error.
            std::istringstream out(run.out + run.err);
            for (std::string next; lines-- > 0 && std::getline(out, next);) {
                expected += next + "\n";
            }
            EXPECT_EQ(shown, expected) << path.filename() << ": " << line;
            ++blocks;
        }
    }
    EXPECT_GT(blocks, 0) << "no document shows a run of quicksort-trace";
}

}  // namespace
