/*
 * Runs the types command and checks its three uses: the whole list, one named type and the
 * Markdown form. The last is compared with a file in the source tree, so a change to the types'
 * listing fails here until that file is regenerated.
 */
#include "CliFixture.h"

namespace cli_test {
namespace {

using TypesCli = Cli;

TEST_F(TypesCli, ListsTheShippedTypesWithTheirFields) {
    const Result result = Run({"types"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* expected : {"GridBox (component)", "EnemyCombatBehaviour (component)",
                                 "MeshRenderer (component)", "  slot: "})
        EXPECT_NE(result.out.find(expected), std::string::npos) << expected << " missing in:\n" << result.out;
}

TEST_F(TypesCli, OneTypeShowsOnlyItsFields) {
    const Result result = Run({"types", "GridBox"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // rfind from position 0 can match only at the start, so this asks that the output begins with
    // the type's heading.
    EXPECT_EQ(result.out.rfind("GridBox (component)\n", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("  slot: "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("MeshRenderer"), std::string::npos) << result.out;
}

TEST_F(TypesCli, AnUnknownNameExitsTwoWithTheClosestName) {
    const Result result = Run({"types", "MeshRender"});
    EXPECT_EQ(result.exitCode, 2);
    // The complaint goes to the error stream alone; standard output stays empty.
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_NE(result.err.find("no type 'MeshRender'"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("did you mean 'MeshRenderer'"), std::string::npos) << result.err;
}

TEST_F(TypesCli, TheCommittedComponentListMatchesTheTypes) {
    const Result result = Run({"types", "--markdown"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string committed = ReadFile(fs::path(CRUSHLANE_SOURCE_DIR) / "docs" / "components.md");
    // The comparison is exact, down to the line ends. As a plain boolean check, it prints the
    // message below on failure, not the two long texts.
    EXPECT_TRUE(result.out == committed)
        << "docs/components.md is out of date; regenerate it with "
           "`crushlane types --markdown > docs/components.md` and commit it";
}

}  // namespace
}  // namespace cli_test
