#include "CliFixture.h"

namespace cli_test {
namespace {

TEST_F(Cli, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
    const Result first = Run({"sim", "--frames", "2400", "--seed", "3"});
    const Result again = Run({"sim", "--frames", "2400", "--seed", "3"});
    const Result other = Run({"sim", "--frames", "2400", "--seed", "4", "--win-chance", "0.5"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("level 1 created from Level_Tutorial"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("level 2 created from Level_Fields"), std::string::npos) << first.out;
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
}

TEST_F(Cli, ASimulationLeavesTheStoredProgressAloneUnlessAskedToPersist) {
    ASSERT_EQ(Run({"--data-dir", dataDir_.string(), "sim", "--frames", "1200", "--win-chance", "1"}).exitCode, 0);
    EXPECT_EQ(Settings({"get", "Level"}).out, "1\n");
    ASSERT_EQ(Run({"--data-dir", dataDir_.string(), "sim", "--frames", "1200", "--win-chance", "1", "--persist"}).exitCode,
              0);
    EXPECT_NE(Settings({"get", "Level"}).out, "1\n");
}

TEST_F(Cli, PlaySaysWhatRunsToday) {
    const Result result = Run({"play"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("crushlane sim"), std::string::npos);
}

}  // namespace
}  // namespace cli_test
