// Runs the built quicksort-trace for its page (--html) and its picture (--svg):
// self-contained, current with the committed ones, and drawn as the trace says.

#include "program/trace_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using quicksort_tests::CommandRun;
using quicksort_tests::readFile;
using quicksort_tests::runCommand;
using quicksort_tests::runTrace;
using quicksort_tests::ScratchFolder;

// An exercise packaged for a course system: a zip of the manifest and of
// the page --html makes of the same exercise, byte for byte; the manifest
// well formed, with what each SCORM version asks of one SCO and its
// mastery score. Options that do not make a package are refused.
TEST(Trace, PackagesAnExerciseForACourse) {
    if (!QUICKSORT_TRACE_PACKAGES || std::string(QUICKSORT_XMLLINT_PATH).empty()) {
        GTEST_SKIP() << "needs libzip and xmllint (Debian packages libzip-dev and libxml2-utils)";
    }
    const std::string link =
        "lab.html#values=3,7,1,9,4&mode=predict&ask=2&title=Lab%20%26%201&mastery=60&exercise=1";
    const CommandRun page = runTrace({"--html", "-", "--exercise", link});
    ASSERT_EQ(page.exitStatus, 0) << page.err;
    EXPECT_NE(page.out.find("\"values=3,7,1,9,4&mode=predict&ask=2&title=Lab%20%26%201&"),
              std::string::npos)
        << "the page holds the exercise";
    EXPECT_NE(page.out.find("\"input\":[3,7,1,9,4]"), std::string::npos)
        << "and the trace of its values";
    const std::vector<std::string> common = {"<title>Lab &amp; 1</title>",
                                             "<item identifier=\"item\" identifierref=\"page\">",
                                             "<resource identifier=\"page\" type=\"webcontent\" ",
                                             "=\"sco\" href=\"index.html\">",
                                             "<file href=\"index.html\"/>",
                                             "<organizations default=\"exercise\">"};
    for (const auto& [version, required] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"1.2",
              {"xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"",
               "<schemaversion>1.2</schemaversion>", "adlcp:scormtype=\"sco\"",
               "<adlcp:masteryscore>60</adlcp:masteryscore>"}},
             {"2004",
              {"xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"",
               "<schemaversion>2004 4th Edition</schemaversion>", "adlcp:scormType=\"sco\"",
               "<imsss:minNormalizedMeasure>0.60</imsss:minNormalizedMeasure>"}},
         }) {
        SCOPED_TRACE(version);
        const ScratchFolder folder;
        const std::string zip = folder.path() + "lab.zip";
        const CommandRun made =
            runTrace({"--scorm", zip, "--scorm-version", version, "--exercise", link});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
        const std::string unzip =
            "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1]) as z:\n"
            "    print(' '.join(z.namelist()))\n    z.extractall(sys.argv[2])";
        const CommandRun listed =
            runCommand({"/usr/bin/env", "python3", "-c", unzip, zip, folder.path()});
        ASSERT_EQ(listed.exitStatus, 0) << listed.err;
        EXPECT_EQ(listed.out, "imsmanifest.xml index.html\n");
        EXPECT_TRUE(readFile(folder.path() + "index.html") == page.out) << "not --html's page";
        const CommandRun wellFormed =
            runCommand({QUICKSORT_XMLLINT_PATH, "--noout", folder.path() + "imsmanifest.xml"});
        EXPECT_EQ(wellFormed.exitStatus, 0) << wellFormed.err;
        const std::string manifest = readFile(folder.path() + "imsmanifest.xml");
        for (const std::vector<std::string>* each : {&common, &required}) {
            for (const std::string& part : *each) {
                EXPECT_NE(manifest.find(part), std::string::npos) << part;
            }
        }
        // It names no file the zip does not hold, such as a schema's.
        EXPECT_EQ(manifest.find(".xsd"), std::string::npos);
    }
    for (const auto& [args, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--scorm", "lab.zip", "3", "1"},
              "--scorm needs --exercise, the link of the exercise it packages"},
             {{"--scorm", "lab.zip", "--scorm-version", "3", "--exercise", link},
              "--scorm-version takes 1.2 or 2004, not '3'"},
             {{"--scorm-version", "2004", "--exercise", link, "--html", "-"},
              "--scorm-version goes with --scorm"},
             {{"--json", "--exercise", link}, "--exercise goes with --grade, --html or --scorm"},
             {{"--html", "-", "--exercise", link, "3", "1"},
              "--exercise fixes the values; values, --random and --demo cannot be given with it"},
             {{"--scorm", "lab.zip", "--exercise", "values=3,1&mode=watch&exercise=1"},
              "--exercise: mode=watch saves no result to grade or report; --scorm takes an "
              "exercise in predict or partition"},
             {{"--grade", "r.json", "--exercise", "values=3,1&mode=measure&exercise=1"},
              "--exercise: mode=measure saves no result to grade or report; --grade takes an "
              "exercise in predict or partition"},
             {{"--html", "-", "--exercise", "mode=predict&exercise=1"},
              "--exercise: the link lists no values and draws none, so it is an exercise on the "
              "values of the page it is opened on; give values= or random= to make or grade one"},
         }) {
        const CommandRun refused = runTrace(args);
        EXPECT_EQ(refused.exitStatus, 2) << message;
        EXPECT_EQ(refused.err, "quicksort-trace: " + message + "\n");
    }
}

// The README's picture is the program's own, as it draws it today.
TEST(Trace, DrawsTheReadmePicture) {
    const CommandRun run = runTrace({"--svg", "-", "3", "7", "1", "9", "4"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, readFile(QUICKSORT_SOURCE_DIR "/docs/trace.svg"))
        << "remake docs/trace.svg with quicksort-trace --svg docs/trace.svg 3 7 1 9 4";
}

// page with the text of its WebAssembly module left out, and whether it had
// any: the module's bytes are the compiler's, which may differ between
// builds that trace alike.
std::pair<std::string, bool> withoutModule(std::string page) {
    const std::string opening = "<script type=\"application/wasm+base64\" id=\"module\">";
    const std::size_t from = page.find(opening);
    if (from == std::string::npos) {
        return {page, false};
    }
    const std::size_t start = from + opening.size();
    const std::size_t end = page.find("</script>", start);
    const bool any = page.find_first_not_of(" \n", start) < end;
    return {page.erase(start, end - start), any};
}

// The page the README opens is the program's own page of its example, as
// the build writes it today, and carries a module.
TEST(Trace, KeepsTheReadmePageCurrent) {
    const CommandRun run = runTrace({"--html", "-", "3", "7", "1", "9", "4"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto [committed, hasModule] =
        withoutModule(readFile(QUICKSORT_SOURCE_DIR "/docs/quicksort-trace.html"));
    EXPECT_TRUE(hasModule) << "docs/quicksort-trace.html needs the page's module";
    EXPECT_EQ(withoutModule(run.out).first, committed)
        << "remake docs/quicksort-trace.html with quicksort-trace --html "
           "docs/quicksort-trace.html 3 7 1 9 4, from a build with the module";
}

// A page names the program that made it, with its version, which the
// results saved from it carry.
TEST(Trace, NamesItsVersionInThePage) {
    const CommandRun run = runTrace({"--html", "-", "3", "1", "2"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(
        run.out.find("<meta name=\"generator\" content=\"quicksort-trace " QUICKSORT_VERSION "\">"),
        std::string::npos);
}

// For each index's cell in a picture, the key time from which it shows the
// value there as in its final place (its fill's last change).
std::vector<std::string> doneTimes(const std::string& svg) {
    std::vector<std::string> times;
    for (std::size_t at = svg.find("<rect class=\"cell\""); at != std::string::npos;
         at = svg.find("<rect class=\"cell\"", at + 1)) {
        const std::size_t keys = svg.find("keyTimes=\"", at) + 10;
        const std::size_t end = svg.find('"', keys);
        const std::string list = svg.substr(keys, end - keys);
        times.push_back(list.substr(list.rfind(';') + 1));
    }
    return times;
}

// The key time of a picture's last step, the sorted values.
double sortedTime(const std::string& svg) {
    const std::string from = "keyTimes=\"0.00000;";
    const std::size_t keys = svg.find(from, svg.find("Sorted: every value")) + from.size();
    return std::stod(svg.substr(keys, svg.find('"', keys) - keys));
}

// A value is shown in its final place from its call's pivot on, alone beside
// the pivot on either side too, or at the end where no call places it; by
// call, each step is a call with its pivot placed.
TEST(Trace, DrawsEachValueDoneWhenItsCallPlacesIt) {
    const CommandRun three = runTrace({"--svg", "-", "1", "3", "2"});
    ASSERT_EQ(three.exitStatus, 0) << three.err;
    const std::vector<std::string> done = doneTimes(three.out);
    ASSERT_EQ(done.size(), 3U);
    EXPECT_LT(std::stod(done[1]), sortedTime(three.out)) << "the pivot's place, before the end";
    EXPECT_EQ(done[0], done[1]) << "the part of one value left of the pivot";
    EXPECT_EQ(done[2], done[1]) << "and right of it";
    const CommandRun one = runTrace({"--svg", "-", "5"});
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    EXPECT_NE(one.out.find("values=\"#ffffff;#dfe8d8\""), std::string::npos)
        << "one value, done once sorted";
    EXPECT_NE(one.out.find("There is nothing to partition: one value is sorted as it stands, and "
                           "quickSort makes no partition call."),
              std::string::npos);
    const CommandRun calls = runTrace({"--svg", "-", "--calls", "3", "7", "1", "9", "4"});
    ASSERT_EQ(calls.exitStatus, 0) << calls.err;
    for (const char* said : {"partition(0, 4): the pivot 4 lands at index 2",
                             "partition(3, 4): the pivot 7 lands at index 3",
                             "partition(0, 1): the pivot 1 lands at index 0"}) {
        EXPECT_NE(calls.out.find(said), std::string::npos) << said;
    }
    EXPECT_EQ(calls.out.find("i starts"), std::string::npos) << "no steps by call";
    EXPECT_LT(std::stod(doneTimes(calls.out)[2]), sortedTime(calls.out)) << "by call too";
    EXPECT_EQ(runTrace({"--svg", "-", "--random", "64"}).exitStatus, 0) << "64 values are drawn";
    EXPECT_EQ(runTrace({"--svg", "-", "2147483647", "-2147483648"}).exitStatus, 0)
        << "the ends of int, whose span no int holds";
    // Equal values get the tallest bar there is, and no taller.
    const auto tallest = [](const std::string& svg) {
        const std::string bar = "\" width=\"18\" height=\"";
        int most = 0;
        for (std::size_t at = svg.find(bar); at != std::string::npos; at = svg.find(bar, at + 1)) {
            most = std::max(most, std::stoi(svg.substr(at + bar.size())));
        }
        return most;
    };
    EXPECT_EQ(tallest(runTrace({"--svg", "-", "4", "4", "4"}).out),
              tallest(runTrace({"--svg", "-", "1", "2", "4"}).out));
    for (const char* mark : {"visibility=\"hidden\">i</text>", "visibility=\"hidden\">j</text>"}) {
        EXPECT_NE(calls.out.find(mark), std::string::npos) << "by call, never shown: " << mark;
    }
}

// The number attribute="..." holds in the tag that starts at, or -1.
int attributeOf(const std::string& svg, std::size_t at, const std::string& attribute) {
    const std::size_t from = svg.find(" " + attribute + "=\"", at);
    return from == std::string::npos || from > svg.find('>', at)
               ? -1
               : std::stoi(svg.substr(from + attribute.size() + 3));
}

// Each value's cell holds its widest value's digits, at about 0.64 em each
// in Debian's sans-serif (DejaVu Sans) at 13 pixels, beside its neighbours
// without overlap, and the rows stay within 900 pixels.
TEST(Trace, DrawsWideValuesWithinTheirCells) {
    constexpr double digitWidth = 0.64 * 13;
    for (const int value : {100, -2000, 1234567, -2147483000}) {
        for (const int count : {3, 20, 64}) {
            SCOPED_TRACE(std::to_string(count) + " values like " + std::to_string(value));
            std::vector<std::string> args = {"--svg", "-", "--calls"};
            for (int k = 0; k < count; ++k) {
                args.push_back(std::to_string(value - k));
            }
            const CommandRun run = runTrace(args);
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            const std::string& svg = run.out;
            const int width = attributeOf(svg, 0, "width");
            EXPECT_LE(width, 900);
            const double widest = static_cast<double>(std::to_string(value - count + 1).size());
            std::vector<std::pair<int, int>> cells;  // y and x of each
            const std::string cell = "<rect class=\"cell\"";
            for (std::size_t at = svg.find(cell); at != std::string::npos;
                 at = svg.find(cell, at + 1)) {
                const int x = attributeOf(svg, at, "x");
                const int cellWidth = attributeOf(svg, at, "width");
                EXPECT_GE(cellWidth, widest * digitWidth) << "at x " << x;
                EXPECT_GE(x, 0);
                EXPECT_LE(x + cellWidth, width);
                cells.emplace_back(attributeOf(svg, at, "y"), x);
            }
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(count));
            std::sort(cells.begin(), cells.end());
            for (std::size_t k = 1; k < cells.size(); ++k) {
                if (cells[k].first == cells[k - 1].first) {
                    EXPECT_GE(cells[k].second - cells[k - 1].second, widest * digitWidth)
                        << "cells at " << cells[k - 1].second << " and " << cells[k].second;
                }
            }
        }
    }
}

// The page carries everything it needs: its placeholders are all filled, and
// it refers to nothing off the disk.
TEST(Trace, WritesASelfContainedPage) {
    const CommandRun run = runTrace({"--html", "-", "3", "7", "1", "9", "4"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string& html = run.out;
    EXPECT_NE(html.find("\"input\":[3,7,1,9,4]"), std::string::npos);
    for (const char* placeholder :
         {"/* page.css */", "/* scripts */", "/* trace.json */", "/* trace.wasm */"}) {
        EXPECT_EQ(html.find(placeholder), std::string::npos) << placeholder;
    }
    // One script, the bundle of the modules, whole: it keeps their strict
    // mode, and holds the first module and the entry, which the build puts
    // in different pieces of the program's strings.
    const std::size_t script = html.find("<script>\n'use strict';\n(() => {\n");
    ASSERT_NE(script, std::string::npos);
    EXPECT_EQ(html.find("<script>", script + 1), std::string::npos);
    const std::size_t end = html.find("})();\n</script>\n", script);
    ASSERT_NE(end, std::string::npos);
    for (const char* code : {"boxes: document.getElementById(\"boxes\")", "window.tracePage = {"}) {
        const std::size_t at = html.find(code, script);
        EXPECT_TRUE(at != std::string::npos && at < end) << code;
    }
    // The policy names the script and the style by their hashes, filled in.
    EXPECT_NE(html.find("script-src 'sha256-"), std::string::npos);
    EXPECT_NE(html.find("style-src 'sha256-"), std::string::npos);
    EXPECT_EQ(html.find("_HASH@"), std::string::npos);
    for (const char* external : {"src=\"http", "href=\"http", "@import", "url("}) {
        EXPECT_EQ(html.find(external), std::string::npos) << external;
    }
}

}  // namespace
