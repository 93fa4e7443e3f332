/*
 * Runs the command line's validate command on whole folders and checks its exit code, its two
 * output streams and its dump file. Problems go to standard output and the summary to standard
 * error, so a clean run leaves standard output empty. Tests that need a broken or extended folder
 * work on a scratch copy, which keeps the shared test data unchanged. The exit codes seen here are
 * 0 for a clean folder, 1 for problems found and 2 for a folder that cannot be used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AssetFixture.h"
#include "app/cli/CliFixture.h"

namespace asset_test {
namespace {

namespace fs = std::filesystem;

class ValidateCli : public cli_test::Cli {
protected:
    // A copy of the clean folder that a test may break.
    fs::path CopyOfCleanFolder() {
        const fs::path copy = scratch_ / "assets";
        fs::copy(DataFolder("cli"), copy, fs::copy_options::recursive);
        return copy;
    }
    static void Replace(const fs::path& file, const std::string& from, const std::string& to) {
        cli_test::ReplaceInFile(file, from, to);
    }
};

TEST_F(ValidateCli, ACleanFolderPassesWithNothingOnStandardOutput) {
    const cli_test::Result result = Run({"validate", DataFolder("cli").string()});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "crushlane: validate: 3 files checked, 0 problems\n");
}

TEST_F(ValidateCli, TheProjectsOwnAssetsPass) {
    // The path comes from the build, so the result does not depend on the directory the test is
    // started in.
    const cli_test::Result result = Run({"validate", (fs::path(CRUSHLANE_SOURCE_DIR) / "assets").string()});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
}

TEST_F(ValidateCli, ABrokenReferenceFailsWithOneClearLinePerProblem) {
    const fs::path folder = CopyOfCleanFolder();
    // The search text includes the instance's name, which ties the change to the reference made by
    // Cell1.
    Replace(folder / "prefabs/board.json", "\"prefabs/cell.json\", \"name\": \"Cell1\"", "\"prefabs/cel.json\", \"name\": \"Cell1\"");
    const cli_test::Result result = Run({"validate", folder.string()});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // The expected lines use forward slashes on every platform, hence generic_string and not
    // string.
    const std::string dir = folder.generic_string() + "/";
    // The cause first; what only follows from it is folded under it.
    EXPECT_EQ(result.out,
              dir + "prefabs/board.json:5: Board: prefab: no such file 'prefabs/cel.json'\n" +
              "  " + dir + "scenes/main.json:4: prefab: 'prefabs/board.json' failed to load (because prefabs/board.json:5 failed to load)\n" +
              "  ... and 1 more problem in 1 file that follows from prefabs/board.json:5\n");
    // The three problems are the missing prefab, the scene that uses the board, and the project's
    // start scene. The folded output prints the first two and only counts the third.
    EXPECT_EQ(result.err, "crushlane: validate: 3 files checked, 3 problems (2 follow from the others; --all lists every one)\n");

    // --all lists every one, each naming its cause; the start scene at the line that names it.
    const cli_test::Result all = Run({"validate", folder.string(), "--all"});
    EXPECT_EQ(all.exitCode, 1) << all.err;
    EXPECT_EQ(all.out,
              dir + "prefabs/board.json:5: Board: prefab: no such file 'prefabs/cel.json'\n" +
              dir + "project.json:6: startScene: 'scenes/main.json' is not a scene of this folder that loads (because prefabs/board.json:5 failed to load)\n" +
              dir + "scenes/main.json:4: prefab: 'prefabs/board.json' failed to load (because prefabs/board.json:5 failed to load)\n");
    // With --all already given, the summary drops its hint about that option.
    EXPECT_EQ(all.err, "crushlane: validate: 3 files checked, 3 problems (2 follow from the others)\n");
}

TEST_F(ValidateCli, WithoutAFolderTheGamesOwnAssetsAreFound) {
    const cli_test::Result result = Run({"validate"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // Matches only the end of the summary, so the game can gain or lose asset files without
    // breaking this test.
    EXPECT_NE(result.err.find("files checked, 0 problems"), std::string::npos) << result.err;
}

TEST_F(ValidateCli, DumpWritesTheStartSceneAsLoaded) {
    const fs::path dump = scratch_ / "dump.json";
    const cli_test::Result result = Run({"validate", DataFolder("cli").string(), "--dump", dump.string()});
    // Stops here on failure, because the dump read next may not have been written.
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::string text = cli_test::ReadFile(dump);
    // The instance is written out in full, with its override applied.
    EXPECT_NE(text.find("\"name\": \"Cell1\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"tag\": \"MainCamera\""), std::string::npos) << text;

    // The dump is a scene file itself: a folder holding it still validates clean.
    const fs::path folder = CopyOfCleanFolder();
    // Placed beside the original scene, so the dump's references have to resolve against the same
    // prefabs.
    fs::copy_file(dump, folder / "scenes/dumped.json");
    const cli_test::Result again = Run({"validate", folder.string()});
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
}

TEST_F(ValidateCli, AFolderThatIsNotThereIsAUsageError) {
    const cli_test::Result result = Run({"validate", (scratch_ / "nowhere").string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("is not a folder"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace asset_test
