// quicksort-trace --audit: for an exercise link, the places each
// misconception has on its values, and whether those reveal= names have
// two; per learner, for each learner named.

#include "trace_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quicksort_tests::runTrace;

// Twenty learners of a reveal=all link each draw values on which every
// misconception has two places or more at its Ask.
TEST(Audit, RevealAllGivesEveryLearnerTwoPlacesOfEachMisconception) {
    std::vector<std::string> args = {
        "--audit", "random=24&seed=5&per=learner&mode=predict&ask=1&reveal=all&exercise=1"};
    for (int k = 1; k <= 20; ++k) {
        args.push_back("learner-" + std::to_string(k));
    }
    const auto run = runTrace(args);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("learner-20: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nmisconception           learner-1  learner-2"), std::string::npos)
        << run.out;
    EXPECT_TRUE(run.out.ends_with(
        "every misconception reveal= names has two places or more in every column\n"))
        << run.out;
}

TEST(Audit, CountsThePlacesOfAListedExercise) {
    const auto run = runTrace({"--audit", "values=4,4,1,4,2,4&mode=predict&ask=1&exercise=1"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(
        run.out.starts_with("values: 4 4 1 4 2 4\nmisconception           places\n"
                            "i-passes-equal               2\n"))
        << run.out;
    // Without reveal= nothing is promised.
    EXPECT_EQ(run.out.find("reveal="), std::string::npos);
}

TEST(Audit, RefusesWhatItCannotAudit) {
    const std::string perLearner = "random=12&per=learner&mode=predict&exercise=1";
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--audit", "random=12&mode=predict&reveal=all&exercise=1"},
         "--audit: This exercise link cannot be followed: no draw of 12 values gives each "
         "misconception its reveal= names two places to show (10000 draws tried); draw more "
         "values with random=."},
        {{"--audit", perLearner}, "the link draws values for each learner; name the learners"},
        {{"--audit", "values=3,1&mode=predict&exercise=1", "Ada"},
         "the link's values are the same for every learner; name no learners"},
        {{"--audit", "values=3,1&mode=watch&exercise=1"}, "mode=watch asks nothing"},
        {{"--audit", "values=3,1&mode=predict&exercise=1", "--grade"},
         "--audit takes an exercise link and the names of learners, and goes with nothing else"},
        {{"--audit", "values=3,1&mode=predict"}, "the link sets no exercise"},
    };
    for (const auto& [args, said] : cases) {
        const auto run = runTrace(args);
        EXPECT_EQ(run.exitStatus, 2) << args[1];
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << args[1];
    }
}

}  // namespace
