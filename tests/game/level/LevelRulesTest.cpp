/*
 * Checks the problems that asset validation reports for the two template lists of a level-flow
 * controller. The fixture writes a small set of files that passes validation, and each failing
 * test swaps one piece of text in the scene and compares the resulting problem with the expected
 * line. List problems are driven by a table of cases, while the problem of a second controller has
 * its own test because it needs a whole new object.
 */
#include <gtest/gtest.h>

#include "game/AssetRulesFixture.h"

namespace level_rules_test {
namespace {

using rules_test::Broken;

constexpr const char* Scene = "scenes/main.json";

// A scene whose level-flow controller plays one ordered level, then draws from two.
class LevelRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        Write("prefabs/levels/level_a.json",
              R"({ "name": "Level_A", "components": [{ "component": "LevelBehaviour" }] })");
        // The nested Inner object gives a case something to refer to that has a LevelBehaviour but
        // is not the root of its prefab.
        Write("prefabs/levels/level_b.json", R"({ "name": "Level_B", "components": [{ "component": "LevelBehaviour" }],
  "children": [{ "name": "Inner", "components": [{ "component": "LevelBehaviour" }] }] })");
        // Loose serves the case that refers to an object of the scene. The cases below search for
        // pieces of this text, so changing its spacing or order can leave them with nothing to
        // replace.
        Write(Scene, R"({
  "scene": "Main",
  "objects": [
    { "name": "Game",
      "components": [{ "component": "LevelGameController", "fields": {
        "_levelController": {
          "_levelsOrdered": ["prefabs/levels/level_a.json"],
          "_secondaryLevels": ["prefabs/levels/level_b.json", "prefabs/levels/level_a.json"] } } }] },
    { "name": "Loose", "active": false, "components": [{ "component": "LevelBehaviour" }] }
  ]
}
)");
    }

    std::string ControllerLine(const std::string& field, const std::string& message) const {
        return At(Scene, "\"_levelController\"") + ": Game: LevelGameController._levelController." + field + ": " +
               message;
    }
};

TEST_F(LevelRules, ACleanLevelFlowHasNoProblems) {
    // This also shows that level_a may stand in both lists, and that an inactive LevelBehaviour in
    // the scene is no problem in itself.
    ExpectNoProblems();
}

// Marks the line where a list's problems are expected: even a fault in a single entry is reported
// at the line of its list.
constexpr const char* Ordered = "\"_levelsOrdered\"";
constexpr const char* Secondary = "\"_secondaryLevels\"";

class LevelListProblems : public rules_test::BrokenCases<LevelRules> {};

// A break that sets off a second rule as well fails here, so each replacement has to leave the
// rest of the scene valid.
TEST_P(LevelListProblems, AreOneLineAtTheListsLine) { ExpectTheOneProblem(); }

// Each case gives its name, the file, the text to find, its replacement, the text whose line is
// reported, the place and the message. Entries are numbered from 0 but levels from 1: the null
// added behind level_a is _levelsOrdered[1], and the message speaks of level 2. The opening
// bracket in the search text for level_a matters, as that path also stands at the end of the
// secondary list.
INSTANTIATE_TEST_SUITE_P(
    LevelRules, LevelListProblems,
    ::testing::Values(
        Broken{"NoOrderedLevel", Scene, R"(["prefabs/levels/level_a.json"])", "[]", Ordered,
               "Game: LevelGameController._levelController._levelsOrdered",
               "is empty: level 1 has no template to be built from"},
        Broken{"NoSecondaryLevel", Scene, R"(["prefabs/levels/level_b.json", "prefabs/levels/level_a.json"])", "[]",
               Secondary, "Game: LevelGameController._levelController._secondaryLevels",
               "is empty: the levels after the ordered ones (from level 2 on) have no template to be drawn from"},
        Broken{"EmptyOrderedEntry", Scene, R"(["prefabs/levels/level_a.json"])",
               R"(["prefabs/levels/level_a.json", null])", Ordered,
               "Game: LevelGameController._levelController._levelsOrdered[1]", "is not set: level 2 cannot be built"},
        Broken{"EmptySecondaryEntry", Scene, R"("prefabs/levels/level_b.json", )", "null, ", Secondary,
               "Game: LevelGameController._levelController._secondaryLevels[0]",
               "is not set: a level drawn to it cannot be built"},
        Broken{"TemplateInsideAPrefab", Scene, R"("prefabs/levels/level_b.json", )",
               R"("prefabs/levels/level_b.json#Inner", )", Secondary,
               "Game: LevelGameController._levelController._secondaryLevels[0]",
               "refers to the LevelBehaviour of 'Inner', which is not the root of a prefab: levels are cloned "
               "from prefab files whose root carries the LevelBehaviour"},
        Broken{"TemplateInTheScene", Scene, R"(["prefabs/levels/level_a.json"])", R"(["#Loose"])", Ordered,
               "Game: LevelGameController._levelController._levelsOrdered[0]",
               "refers to the LevelBehaviour of 'Loose', which is not the root of a prefab: levels are cloned "
               "from prefab files whose root carries the LevelBehaviour"}),
    rules_test::BrokenName);

TEST_F(LevelRules, ASecondControllerInTheSameSceneIsReported) {
    // Loose is the last object, so it is replaced by itself, a comma and the new object. Game2
    // gets two valid lists, which leaves its mere presence as the one problem.
    Replace(Scene, R"({ "name": "Loose", "active": false, "components": [{ "component": "LevelBehaviour" }] })",
            R"({ "name": "Loose", "active": false, "components": [{ "component": "LevelBehaviour" }] },
    { "name": "Game2",
      "components": [{ "component": "LevelGameController", "fields": {
        "_levelController": { "_levelsOrdered": ["prefabs/levels/level_a.json"], "_secondaryLevels": ["prefabs/levels/level_b.json"] } } }] })");
    // The component text now occurs twice in the scene, so At also gets "Game2" to find the line
    // of the second controller.
    EXPECT_EQ(Validate(),
              std::vector<std::string>{
                  At(Scene, "\"component\": \"LevelGameController\"", "\"Game2\"") +
                  ": Game2: a second LevelGameController in this scene: each would build and run a level of "
                  "its own"});
}

}  // namespace
}  // namespace level_rules_test
