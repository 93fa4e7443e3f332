#include <regex>
#include <string>

#include "CliFixture.h"

namespace cli_test {
namespace {

TEST_F(Cli, ASoakPlaysTheLevelsAndFindsPoolsErrorsAndMemorySound) {
    // Memory is judged by the long soaks of scripts/soak; a debug build's allocator quarantine grows
    // over so short a run.
    const Result result = Run({"soak", "--levels", "12", "--measure-from", "2", "--max-growth-kb", "1000000"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("soak: 12 levels played"), std::string::npos) << result.out;
    // The board's nine cells and the lanes can hold more first-level vehicles than the pool's nine:
    // it grows, and every vehicle it made is back in it.
    std::smatch vehicles;
    ASSERT_TRUE(std::regex_search(result.out, vehicles, std::regex(R"(pool Vehicle_1: made (\d+), idle (\d+), out 0)")))
        << result.out;
    EXPECT_GE(std::stoi(vehicles[1]), 9);
    EXPECT_EQ(vehicles[1], vehicles[2]);
    EXPECT_NE(result.out.find("every one held"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" by level 12 ("), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("memory: resident "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" KiB after level 12 (growth "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("errors logged: 0"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("soak: passed"), std::string::npos) << result.out;
}

TEST_F(Cli, ASoakFailsOnAnErrorLoggedInPlay) {
    const fs::path assets = CopyOfGameAssets();
    ASSERT_NE(ReplaceInFile(assets / "scenes/game.json", R"("initialObjectCount": 9)", R"("initialObjectCount": 2147483647)"), 0);

    const Result result = Run({"soak", "--assets", assets.string(), "--levels", "3", "--measure-from", "1",
                               "--max-growth-kb", "1000000"});
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("errors logged: 1\n  PoolCreateController._pools[0].initialObjectCount: is 2147483647"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.err.find("crushlane: soak: 1 errors logged"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace cli_test
