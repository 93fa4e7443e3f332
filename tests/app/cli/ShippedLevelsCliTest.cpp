#include <nlohmann/json.hpp>

#include "CliFixture.h"

namespace cli_test {
namespace {

// Every shipped level, by the level number that plays it (the secondary ones are drawn by the
// level number), with a seed on which the strategy wins it.
struct ShippedLevel {
    int level;
    const char* name;
    int winningSeed;
};
const ShippedLevel ShippedLevels[] = {
    {1, "Level_1", 1},      {2, "Level_2", 1},      {3, "Level_3", 1},      {4, "Level_4", 1},
    {5, "Level_5", 1},      {6, "Level_6", 1},      {7, "Level_7", 2},      {8, "Level_8", 1},
    {9, "Level_9", 1},      {10, "Level_10", 1},    {14, "Secondary_1", 1}, {11, "Secondary_2", 1},
    {12, "Secondary_3", 1}, {35, "Secondary_4", 1}, {18, "Secondary_5", 1},
};

std::vector<std::string> PlayOneLevel(int level, int seed, const char* winChance, const fs::path& result) {
    return {"sim",          "--level", std::to_string(level), "--skill",  "1", "--seed", std::to_string(seed),
            "--win-chance", winChance, "--levels",            "1",        "--result", result.string()};
}

// Each level once played to win and once left to the zombies after pressing play; all at once.
TEST_F(Cli, EveryShippedLevelLoadsStartsIsWonByTheStrategyAndLostByAnIdlePlayer) {
    std::vector<Process> runs;
    for (const ShippedLevel& shipped : ShippedLevels) {
        const std::string tag = std::to_string(shipped.level);
        runs.emplace_back(PlayOneLevel(shipped.level, shipped.winningSeed, "1", scratch_ / ("won_" + tag + ".json")),
                          scratch_.path(), "won_" + tag);
        runs.emplace_back(PlayOneLevel(shipped.level, 1, "0", scratch_ / ("lost_" + tag + ".json")), scratch_.path(),
                          "lost_" + tag);
    }
    std::size_t next = 0;
    for (const ShippedLevel& shipped : ShippedLevels) {
        for (const bool plays : {true, false}) {
            const Result ran = runs[next++].Wait();
            ASSERT_EQ(ran.exitCode, 0) << shipped.name << ": " << ran.err;
            EXPECT_EQ(ran.err, "") << shipped.name;  // loads and plays without a problem
            const std::string tag = std::to_string(shipped.level);
            const nlohmann::json run =
                nlohmann::json::parse(ReadFile(scratch_ / ((plays ? "won_" : "lost_") + tag + ".json")));
            EXPECT_EQ(run["name"], shipped.name) << "level " << shipped.level;
            EXPECT_TRUE(run["finished"].get<bool>()) << shipped.name;
            EXPECT_EQ(run["won"].get<bool>(), plays) << shipped.name << (plays ? " is not won" : " is not lost");
            // Even an idle player follows level 1's tutorial, which has it buy two vehicles.
            if (!plays) {
                EXPECT_EQ(run["purchases"], shipped.level == 1 ? 2 : 0) << shipped.name;
            }
        }
    }
}

}  // namespace
}  // namespace cli_test
