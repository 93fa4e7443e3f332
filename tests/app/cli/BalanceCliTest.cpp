/*
 * Runs the command-line program's balance and sim commands as real processes and checks their exit
 * codes, their printed text and the files they write. Each test passes arguments to the fixture's
 * Run, which returns once the process has ended, so the output can be read straight after. Output
 * goes under the fixture's scratch folder, with a separate subfolder for each balance run whose
 * files are compared.
 */
#include <nlohmann/json.hpp>

#include "CliFixture.h"

namespace cli_test {
namespace {

const std::vector<std::string> ReportFiles{"report.json", "report.md", "winrate.svg", "time.svg"};

// Two runs for each pair of level and skill: 2 runs x 2 levels x 2 skills = 8, the total the
// progress and summary checks expect. Changing a number here means changing those checks too.
std::vector<std::string> BalanceArgs(const fs::path& out, const std::string& jobs) {
    return {"balance", "--runs", "2", "--levels", "1-2", "--skill", "0.5,1", "--jobs", jobs, "--out", out.string()};
}

TEST_F(Cli, ABalanceRunWritesTheReportAndThePlots) {
    const Result result = Run(BalanceArgs(scratch_ / "report", "2"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("8/8 runs"), std::string::npos) << result.err;  // the progress bar
    EXPECT_NE(result.out.find("8 runs in "), std::string::npos) << result.out;
    for (const std::string& file : ReportFiles) EXPECT_TRUE(fs::exists(scratch_ / "report" / file)) << file;

    const nlohmann::json report = nlohmann::json::parse(ReadFile(scratch_ / "report" / "report.json"));
    EXPECT_EQ(report["runsPerLevelAndSkill"], 2);
    ASSERT_EQ(report["levels"].size(), 2u);
    for (const auto& level : report["levels"]) {
        // Must stop the test on a mismatch, because indexing a const JSON array past its end is
        // undefined and [1] is read below.
        ASSERT_EQ(level["bySkill"].size(), 2u);
        for (const auto& cell : level["bySkill"]) {
            EXPECT_EQ(cell["runs"], 2);
            EXPECT_GE(cell["winRate"].get<double>(), 0.0);
            EXPECT_LE(cell["winRate"].get<double>(), 1.0);
        }
        // The strategy kills zombies and buys vehicles on every level.
        EXPECT_GT(level["bySkill"][1]["meanKills"].get<double>(), 0.0);
        EXPECT_GT(level["bySkill"][1]["meanPurchases"].get<double>(), 0.0);
    }
    const std::string markdown = ReadFile(scratch_ / "report" / "report.md");
    EXPECT_NE(markdown.find("## Level 1"), std::string::npos);
    EXPECT_NE(markdown.find("## Level 2"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with <svg".
    EXPECT_EQ(ReadFile(scratch_ / "report" / "winrate.svg").rfind("<svg", 0), 0u);
}

TEST_F(Cli, TheSameSeedsGiveTheSameReportWhateverTheWorkers) {
    const Result one = Run(BalanceArgs(scratch_ / "one", "1"));
    const Result three = Run(BalanceArgs(scratch_ / "three", "3"));
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(three.exitCode, 0) << three.err;
    // The files are compared whole, so nothing in them may depend on the worker count, the output
    // folder or the time taken.
    for (const std::string& file : ReportFiles) {
        EXPECT_EQ(ReadFile(scratch_ / "one" / file), ReadFile(scratch_ / "three" / file)) << file;
    }
    std::vector<std::string> otherSeed = BalanceArgs(scratch_ / "other", "3");
    otherSeed.insert(otherSeed.end(), {"--seed", "99"});
    ASSERT_EQ(Run(otherSeed).exitCode, 0);
    EXPECT_TRUE(fs::exists(scratch_ / "other" / "report.json"));
}

TEST_F(Cli, BalanceRejectsALevelRangeThatIsNotOne) {
    // In turn: a start below 1, a reversed range, no number, and trailing text after a valid
    // range.
    for (const std::string range : {"0-3", "3-1", "x", "1-2x"}) {
        const Result result = Run({"balance", "--levels", range, "--out", (scratch_ / "r").string()});
        EXPECT_EQ(result.exitCode, 2) << range;
        EXPECT_NE(result.err.find("--levels"), std::string::npos) << result.err;
        // The cases share one folder name, so a case that created it would fail the later ones as
        // well.
        EXPECT_FALSE(fs::exists(scratch_ / "r")) << range;
    }
}

TEST_F(Cli, SimWritesTheResultOfTheLevelItStartsOn) {
    const fs::path file = scratch_ / "result.json";
    // The start level is 2 while --levels is 1, and the result must still be level 2's.
    const Result result = Run({"sim", "--level", "2", "--skill", "1", "--seed", "5", "--win-chance", "1", "--levels",
                               "1", "--result", file.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json run = nlohmann::json::parse(ReadFile(file));
    EXPECT_EQ(run["level"], 2);
    EXPECT_TRUE(run["finished"].get<bool>());
    EXPECT_TRUE(run["won"].get<bool>());
    EXPECT_GT(run["kills"].get<int>(), 0);
    EXPECT_GE(run["topVehicleLevel"].get<int>(), 1);
    EXPECT_GT(run["coinsSpent"].get<int>(), 0);
}

}  // namespace
}  // namespace cli_test
