/*
 * Runs the shipped program's sim command and reads its printed trace to check when the tutorial
 * plays. A run with --persist leaves its progress in the data directory, so a second run on the
 * same directory goes straight to the wave. Without --persist the second run begins the tutorial
 * again. Each test therefore depends on the order of its two runs and on both sharing dataDir_.
 */
#include "CliFixture.h"

namespace cli_test {
namespace {

// Where a trace line holding `text` is, or npos.
std::size_t Find(const std::string& out, const std::string& text) { return out.find(text); }

TEST_F(Cli, AFreshRunPlaysTheTutorialThenTheWaveAndTheNextRunOnTheSameDataDoesNot) {
    // Long enough for the tutorial and its wave to begin, short of finishing the level.
    const Result first = Run({"--data-dir", dataDir_.string(), "sim", "--persist", "--frames", "600", "--seed", "2"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    std::size_t at = 0;
    for (const char* milestone :
         {"tutorial: Buy tutorial Started", "tutorial: Buy tutorial Completed", "tutorial: Tutorial end",
          "tutorial: Move tutorial Started", "tutorial: Move tutorial Selected", "tutorial: Move tutorial Moved",
          "tutorial: Merge tutorial Started", "tutorial: Merge tutorial completed", "tutorial: Tutorial end",
          "wave 1 started"}) {
        // The search starts just past the previous match, so the milestones must appear in this
        // order. It also makes the second "tutorial: Tutorial end" in the list need its own
        // occurrence, after the merge lesson, instead of matching the first again.
        const std::size_t found = first.out.find(milestone, at);
        ASSERT_NE(found, std::string::npos) << "no '" << milestone << "' after the earlier milestones in\n" << first.out;
        at = found + 1;
    }
    EXPECT_NE(Find(first.out, "now on level 1"), std::string::npos) << first.out;

    const Result second = Run({"--data-dir", dataDir_.string(), "sim", "--persist", "--frames", "600", "--seed", "2"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(Find(second.out, "level 1 started"), std::string::npos) << second.out;
    // The prefix shared by the tutorial's trace lines must be absent from the whole output, not
    // merely from its start.
    EXPECT_EQ(Find(second.out, "tutorial:"), std::string::npos) << second.out;
    EXPECT_NE(Find(second.out, "wave 1 started"), std::string::npos) << second.out;
}

TEST_F(Cli, ARunWithoutPersistLeavesTheTutorialToTheNextRun) {
    const Result first = Run({"--data-dir", dataDir_.string(), "sim", "--frames", "600"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(Find(first.out, "tutorial: Tutorial end"), std::string::npos) << first.out;
    const Result second = Run({"--data-dir", dataDir_.string(), "sim", "--frames", "600"});
    EXPECT_NE(Find(second.out, "tutorial: Buy tutorial Started"), std::string::npos) << second.out;
}

}  // namespace
}  // namespace cli_test
