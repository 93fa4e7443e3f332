/*
 * Runs the sim command from start to end and checks its printed log, exit code and effect on
 * stored settings. The tests cover repeatable seeds, the choice between built-in and asset
 * content, refusal of broken assets, the starting level, scene dumps and saved progress. Those
 * that need changed content edit a copy of the game's assets. Many rely on a frame count large
 * enough to reach a second level, so changes to the game's pace can affect them.
 */
#include "CliFixture.h"

namespace cli_test {
namespace {

// Without a newline, find returns npos and substr gives back the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The output without its last line, the one that tells how fast the machine ran.
std::string WithoutSpeedLine(const std::string& out) {
    // The leading newline ties the match to the start of a line, and searching from the end finds
    // the last such line.
    const std::size_t newline = out.rfind("\nsimulated ");
    EXPECT_NE(newline, std::string::npos) << out;
    // Adding 1 keeps the newline in the returned text. A failed EXPECT does not stop the function,
    // but npos + 1 wraps to 0, so the result is then an empty string and not an exception.
    const std::size_t last = newline + 1;
    EXPECT_NE(out.find(" simulated seconds per wall second\n", last), std::string::npos) << out;
    return out.substr(0, last);
}

TEST_F(Cli, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
    const Result first = Run({"sim", "--frames", "4000", "--seed", "3"});
    const Result again = Run({"sim", "--frames", "4000", "--seed", "3"});
    const Result other = Run({"sim", "--frames", "4000", "--seed", "4"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");  // the project's content plays without a configuration error
    EXPECT_EQ(FirstLine(first.out),
              "playing scenes/game.json from " + (fs::path(CRUSHLANE_SOURCE_DIR) / "assets").generic_string());
    EXPECT_NE(first.out.find("level 1 created from Level_1"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("level 2 created from Level_2"), std::string::npos) << first.out;
    // The speed depends on the wall clock and may differ between identical runs, so that line is
    // left out of the comparison.
    EXPECT_EQ(WithoutSpeedLine(first.out), WithoutSpeedLine(again.out));
    EXPECT_NE(WithoutSpeedLine(first.out), WithoutSpeedLine(other.out));
}

TEST_F(Cli, TheLevelLoopBuiltInCodeIsPlayedWhenAskedFor) {
    const Result result = Run({"sim", "--built-in", "--frames", "2400", "--seed", "3"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FirstLine(result.out), "playing the level loop built in code (--built-in)");
    EXPECT_NE(result.out.find("level 1 created from Level_Tutorial"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("level 2 created from Level_Fields"), std::string::npos) << result.out;
    // --built-in and --assets name two different sources of content, so giving both is a usage
    // error.
    EXPECT_EQ(Run({"sim", "--built-in", "--assets", CRUSHLANE_SOURCE_DIR "/assets"}).exitCode, 2);
}

TEST_F(Cli, AnAssetsFolderPlaysItsOwnStartScene) {
    const fs::path assets = CopyOfGameAssets();
    // The new name appears in the log only if the copy is what gets played. Level 2 keeps its name
    // as a cross-check.
    ReplaceInFile(assets / "prefabs/levels/level_1.json", R"("name": "Level_1")", R"("name": "Meadow")");
    const Result result = Run({"sim", "--assets", assets.string(), "--frames", "3500", "--win-chance", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FirstLine(result.out), "playing scenes/game.json from " + assets.generic_string());
    EXPECT_NE(result.out.find("level 1 created from Meadow"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("level 2 created from Level_2"), std::string::npos) << result.out;
}

TEST_F(Cli, AnAssetsFolderThatDoesNotLoadStopsTheRun) {
    const Result notAFolder = Run({"sim", "--assets", (scratch_ / "nowhere").string()});
    EXPECT_EQ(notAFolder.exitCode, 2);
    EXPECT_NE(notAFolder.err.find("is not an assets folder (it has no project.json)"), std::string::npos)
        << notAFolder.err;

    const fs::path assets = CopyOfGameAssets();
    // One letter is dropped from the reference, so it points at a child that Canvas does not have.
    ReplaceInFile(assets / "scenes/game.json", R"("#Canvas/Version:Text")", R"("#Canvas/Versin:Text")");
    // --no-validate gets the run past the check of the data rules, so the error has to come from
    // loading the scene itself.
    const Result broken = Run({"sim", "--assets", assets.string(), "--frames", "60", "--no-validate"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out.find("level 1 created"), std::string::npos) << broken.out;
    EXPECT_NE(broken.err.find(assets.generic_string() + "/scenes/game.json:"), std::string::npos) << broken.err;
    EXPECT_NE(
        broken.err.find("'#Canvas/Versin:Text' refers to nothing: 'Canvas' has no child 'Versin'"),
        std::string::npos)
        << broken.err;
    EXPECT_NE(broken.err.find("crushlane: sim: the start scene does not load"), std::string::npos) << broken.err;
}

TEST_F(Cli, AFolderThatBreaksTheDataRulesIsRefusedWithValidatesLinesUnlessAskedToPlayIt) {
    const fs::path assets = CopyOfGameAssets();
    ReplaceInFile(assets / "prefabs/levels/level_2.json", R"("Board:VehicleGridController._offSetX": 1)",
                  R"("Board:VehicleGridController._offSetX": 9)");
    const Result check = Run({"validate", assets.string()});
    // The lines validate prints are compared with sim's output further down. Were they empty, that
    // comparison would pass without showing anything, so the test stops here unless the folder is
    // really refused.
    ASSERT_EQ(check.exitCode, 1) << check.out << check.err;
    ASSERT_NE(check.out.find("_offSetX"), std::string::npos) << check.out;

    const Result refused = Run({"sim", "--assets", assets.string(), "--frames", "60"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out.find("level 1 created"), std::string::npos) << refused.out;
    // validate writes these lines to standard output, while sim puts them at the start of its
    // error output.
    EXPECT_EQ(refused.err.substr(0, check.out.size()), check.out);  // the same lines as validate, first
    EXPECT_NE(refused.err.find("breaks the data rules"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--no-validate"), std::string::npos) << refused.err;

    const Result played = Run({"sim", "--assets", assets.string(), "--frames", "60", "--no-validate"});
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.out.find("level 1 created"), std::string::npos) << played.out;
}

TEST_F(Cli, ASimulationStartsAtTheLevelAskedForAndLeavesTheStoredProgressAlone) {
    // 2 is neither the default 1 nor the level asked for, 3, so reading it back shows that the
    // stored value was neither reset nor overwritten.
    ASSERT_EQ(Settings({"set", "Level", "2"}).exitCode, 0);
    // --persist on its own saves progress, as the last test shows. With --level given, the stored
    // level must stay as it is all the same.
    const Result run =
        Run({"--data-dir", dataDir_.string(), "sim", "--frames", "3500", "--win-chance", "1", "--persist", "--level", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("level 3 created from "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("level 2 created"), std::string::npos) << run.out;
    EXPECT_EQ(Settings({"get", "Level"}).out, "2\n");

    const Result fresh = Run({"--data-dir", dataDir_.string(), "sim", "--frames", "60", "--level", "2"});
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_NE(fresh.out.find("level 2 created from Level_2"), std::string::npos) << fresh.out;
    // Levels count from 1, so 0 is a usage error.
    EXPECT_EQ(Run({"sim", "--level", "0"}).exitCode, 2);
}

TEST_F(Cli, TheDumpOfARunLoadsAgainAsAScene) {
    const fs::path assets = CopyOfGameAssets();
    // The dump is written into the copy's scenes folder so that validating the whole folder below
    // takes it in as well.
    const fs::path dump = assets / "scenes/after_run.json";
    // Seed 3 wins level 1 at frame 1715; 25 frames later level 2 waits for play, with every vehicle
    // and zombie back in its pool.
    const Result run =
        Run({"sim", "--frames", "1740", "--seed", "3", "--win-chance", "1", "--dump-scene", dump.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Stops here if level 2 was not reached, because the checks on the dump would then fail for a
    // misleading reason.
    ASSERT_NE(run.out.find("level 2 created from Level_2"), std::string::npos) << run.out;
    const std::string text = ReadFile(dump);
    // The level being played when the run ended, and the vehicles waiting in their pools.
    EXPECT_NE(text.find(R"("name": "Level_2")"), std::string::npos);
    EXPECT_NE(text.find(R"("name": "Vehicle_5")"), std::string::npos);
    const Result check = Run({"validate", assets.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

TEST_F(Cli, ASimulationLeavesTheStoredProgressAloneUnlessAskedToPersist) {
    // This run and the one after it differ just in --persist, so a change in the stored level can
    // be put down to that option.
    ASSERT_EQ(Run({"--data-dir", dataDir_.string(), "sim", "--frames", "3500", "--win-chance", "1"}).exitCode, 0);
    EXPECT_EQ(Settings({"get", "Level"}).out, "1\n");
    ASSERT_EQ(
        Run({"--data-dir", dataDir_.string(), "sim", "--frames", "3500", "--win-chance", "1", "--persist"}).exitCode,
        0);
    // The exact level depends on how far 3500 frames get, so the test asks just for something
    // other than the default.
    EXPECT_NE(Settings({"get", "Level"}).out, "1\n");
}

}  // namespace
}  // namespace cli_test
