// What a designer reads when the data is wrong: the cause first, at its file and line, what only
// follows from it folded under it; values set by overrides named at the override; misspelt names
// answered with the closest known ones. Each case makes one mistake in a copy of the game's assets
// that also holds a newcomer's level (tests/app/data/newcomer/level_wide.json: the template with a
// fourth lane and a fourth column of cells).
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace cli_test {
namespace {

const fs::path SourceDir = fs::path(CRUSHLANE_SOURCE_DIR);
constexpr const char* WideLevel = "prefabs/levels/level_wide.json";
constexpr const char* Cell = "prefabs/board/cell.json";

class DesignerMessages : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        assets_ = scratch_ / "assets";
        prefix_ = assets_.generic_string() + "/";
        FreshCopy();
    }
    // The game's assets and the newcomer's level, without the mistakes of an earlier case.
    void FreshCopy() {
        fs::remove_all(assets_);
        CopyOfGameAssets();
        fs::copy_file(SourceDir / "tests/app/data/newcomer/level_wide.json", assets_ / WideLevel);
        // The newcomer plays it first.
        Edit("scenes/game.json", R"("_levelsOrdered": [)", R"("_levelsOrdered": ["prefabs/levels/level_wide.json", )");
    }

    // Replaces the first `from` in an asset file; the line it was on.
    int Edit(const std::string& file, const std::string& from, const std::string& to) const {
        return ReplaceInFile(assets_ / file, from, to);
    }
    // The line of the first `what` in an asset file.
    int LineIn(const std::string& file, const std::string& what) const { return cli_test::LineIn(assets_ / file, what); }
    static std::vector<std::string> LinesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // "DIR/file:line: rest", as validate names a place.
    std::string At(const std::string& file, int line, const std::string& rest) const {
        return prefix_ + file + ":" + std::to_string(line) + ": " + rest;
    }

    Result Validate() { return Run({"validate", assets_.string()}); }
    // sim refuses what validate refuses, with the same lines before its own.
    void ExpectSimRefusesWith(const std::string& validateOut) {
        const Result sim = Run({"sim", "--assets", assets_.string(), "--levels", "1"});
        EXPECT_EQ(sim.exitCode, 1) << sim.out << sim.err;
        EXPECT_EQ(sim.err.substr(0, validateOut.size()), validateOut) << sim.err;
        EXPECT_NE(sim.err.find("breaks the data rules"), std::string::npos) << sim.err;
    }

    fs::path assets_;
    std::string prefix_;
};

TEST_F(DesignerMessages, TheNewcomersLevelIsCleanAndPlays) {
    const Result result = Validate();
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    const Result sim = Run({"sim", "--assets", assets_.string(), "--levels", "1", "--seed", "3"});
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_NE(sim.out.find("level 1 created from Level_Wide"), std::string::npos) << sim.out;
    EXPECT_NE(sim.out.find("level 1 won"), std::string::npos) << sim.out;
}

TEST_F(DesignerMessages, OneMisspeltFieldInTheSharedCellGivesTheCauseFirstInAtMostThreeLines) {
    // The cell is the board's nine cells and the wide level's three more: twelve instances, and a
    // copy of them in every level.
    const std::string board = ReadFile(assets_ / "prefabs/board/board.json");
    const std::string wide = ReadFile(assets_ / WideLevel);
    const auto instances = [](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = text.find(Cell); at != std::string::npos; at = text.find(Cell, at + 1)) ++count;
        return count;
    };
    ASSERT_GE(instances(board) + instances(wide), 12u);

    const int line = Edit(Cell, R"("color": "#8d9a78")", R"("colour": "#8d9a78")");
    const Result result = Validate();
    EXPECT_EQ(result.exitCode, 1);
    const std::vector<std::string> lines = LinesOf(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), At(Cell, line, "Cell/Tile: MeshRenderer.colour: unknown field; did you mean 'color'? "
                                            "(MeshRenderer has: mesh, color)"));
    EXPECT_LE(lines.size(), 3u) << result.out;
    const std::string cause = std::string(Cell) + ":" + std::to_string(line);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, 2), "  ") << lines[i];  // under the cause
        EXPECT_NE(lines[i].find(cause), std::string::npos) << lines[i];
    }
    EXPECT_NE(result.err.find("follow from the others; --all lists every one"), std::string::npos) << result.err;
    ExpectSimRefusesWith(result.out);

    // Every problem is still there for whoever asks, each with a line and its cause.
    const Result all = Run({"validate", assets_.string(), "--all"});
    const std::vector<std::string> every = LinesOf(all.out);
    EXPECT_GT(every.size(), 12u);
    for (const std::string& each : every) {
        if (each == lines.front()) continue;
        EXPECT_NE(each.find("(because " + cause + " failed to load)"), std::string::npos) << each;
        const std::size_t colon = each.find(".json:");
        EXPECT_TRUE(colon != std::string::npos && std::isdigit(static_cast<unsigned char>(each[colon + 6]))) << each;
    }
    const int start = LineIn("project.json", "\"startScene\"");
    EXPECT_NE(all.out.find(At("project.json", start, "startScene: 'scenes/game.json' is not a scene of this folder that "
                                                     "loads (because " + cause + " failed to load)")),
              std::string::npos)
        << all.out;
}

struct Mistake {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* message;     // what validate says, after "DIR/file:line: "
    const char* reportedAt;  // the text on the line reported; null: the line after the edit's first
    std::size_t lines;       // how many lines validate prints
};

// The mistakes of the newcomer's trial that are made in the assets, one at a time.
TEST_F(DesignerMessages, EachMistakeOfTheNewcomerIsOneClearLineAtItsPlace) {
    const std::vector<Mistake> mistakes = {
        {"an unknown component name", WideLevel, R"({ "name": "Spawn3", "transform": { "position": [4, 0, 18] } })",
         R"({ "name": "Spawn3", "transform": { "position": [4, 0, 18] },
        "components": [{ "component": "MeshRender", "fields": { "mesh": "Box" } }] })",
         "Level_Wide/Board/Spawns/Spawn3: unknown component type 'MeshRender'; did you mean 'MeshRenderer'?", nullptr, 3},
        {"a lane without a path", WideLevel, R"(    "Board:PathController._linePaths[#Board/Lanes/Lane3]": "#Board/Lanes/Lane3/Path",
)",
         "", "Level_Wide/Board/Lanes/Lane3: this lane entry cell has no path in the PathController's _linePaths: a vehicle "
             "dropped on it stays where it was dropped",
         R"("name": "Lane3")", 1},
        {"an out-of-range offset set by an override", WideLevel, R"(    "Board:position": [-1, 0, 0],
)",
         R"(    "Board:position": [-1, 0, 0],
    "Board:VehicleGridController._offSetX": 99,
)",
         "Level_Wide/Board: VehicleGridController._offSetX: is 99, but the search starts at a row of the board (0 to 2)",
         nullptr, 1},
    };
    for (const Mistake& mistake : mistakes) {
        SCOPED_TRACE(mistake.name);
        FreshCopy();
        const int edited = Edit(mistake.file, mistake.from, mistake.to);
        const int line = mistake.reportedAt ? LineIn(mistake.file, mistake.reportedAt) : edited + 1;
        const Result result = Validate();
        EXPECT_EQ(result.exitCode, 1);
        const std::vector<std::string> lines = LinesOf(result.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), At(mistake.file, line, mistake.message));
        EXPECT_EQ(lines.size(), mistake.lines) << result.out;
        ExpectSimRefusesWith(result.out);
    }
}

// A value an override sets is judged where the override is written: the level's line of the
// override, not the line of the instance, nor the template's.
TEST_F(DesignerMessages, AProblemInAValueSetByAnOverrideNamesTheOverridesLine) {
    struct Case {
        const char* name;
        const char* override;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a value of the wrong kind", R"("Board:VehicleGridController._offSetX": "far",)",
         "Level_Wide/Board: VehicleGridController._offSetX: expected a whole number, got the string \"far\""},
        {"a board rule", R"("Board:VehicleGridController._offSetX": -1,)",
         "Level_Wide/Board: VehicleGridController._offSetX: is -1, but the search starts at a row of the board (0 to 2)"},
        {"a zombie rule", R"("EnemySpawner:EnemySpawner._waveCooldown": -2,)",
         "Level_Wide/EnemySpawner: EnemySpawner._waveCooldown: is -2: a pause lasts 0 seconds or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCopy();
        const int line = Edit(WideLevel, R"(    "Board:position": [-1, 0, 0],
)",
                              std::string("    \"Board:position\": [-1, 0, 0],\n    ") + c.override + "\n") +
                         1;
        ASSERT_NE(line, LineIn(WideLevel, "\"prefab\""));
        const Result result = Validate();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), At(WideLevel, line, c.message)) << result.out;
    }
}

// A lane the board leaves out of its PathController is left out in every level: one line at the
// template's board, the levels (the newcomer's too) folded under it.
TEST_F(DesignerMessages, ALaneTheBoardGivesNoPathIsReportedOnceAtTheTemplatesBoard) {
    const std::string levelTemplate = "prefabs/levels/level_template.json";
    ASSERT_NE(Edit("prefabs/board/board.json", R"(, "#Lanes/Lane2": "#Lanes/Lane2/Path")", ""), 0);
    const Result result = Validate();
    EXPECT_EQ(result.exitCode, 1);
    const std::vector<std::string> lines = LinesOf(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    const int board = LineIn(levelTemplate, R"("prefab": "prefabs/board/board.json")");
    EXPECT_EQ(lines[0], At(levelTemplate, board,
                           "Level_Template/Board/Lanes/Lane2: this lane entry cell has no path in the PathController's "
                           "_linePaths: a vehicle dropped on it stays where it was dropped"));
    EXPECT_NE(lines[1].find("(copied from " + levelTemplate + ":" + std::to_string(board) + ")"), std::string::npos)
        << lines[1];
    EXPECT_EQ(lines[2].find("  ... and "), 0u) << lines[2];
    ExpectSimRefusesWith(result.out);
}

// A bad value the template's override sets is every level's problem; it is reported once, at the
// template's override, and the levels' copies are folded under it.
TEST_F(DesignerMessages, AValueTheLevelsInheritFromTheTemplateIsReportedAtTheTemplate) {
    const std::string levelTemplate = "prefabs/levels/level_template.json";
    const int line = Edit(levelTemplate, R"({ "prefab": "prefabs/board/board.json", "name": "Board" })",
                          R"({ "prefab": "prefabs/board/board.json", "name": "Board",
      "overrides": { ":VehicleGridController._offSetX": 7 } })") +
                     1;
    const Result result = Validate();
    EXPECT_EQ(result.exitCode, 1);
    const std::vector<std::string> lines = LinesOf(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    EXPECT_EQ(lines[0], At(levelTemplate, line, "Level_Template/Board: VehicleGridController._offSetX: is 7, but the "
                                                "search starts at a row of the board (0 to 2)"));
    const std::string from = "(the value comes from " + levelTemplate + ":" + std::to_string(line) + ")";
    EXPECT_NE(lines[1].find(from), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].find("  ... and "), 0u) << lines[2];
    // A level that sets the value itself is judged on its own line and is not folded.
    const Result all = Run({"validate", assets_.string(), "--all"});
    for (const std::string& each : LinesOf(all.out)) {
        if (each == lines[0]) continue;
        EXPECT_NE(each.find(from), std::string::npos) << each;
    }
}

// A misspelt name gets the closest known names, wherever it is written.
TEST_F(DesignerMessages, AnUnknownFieldNamesTheClosestKnownField) {
    struct Case {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        const char* expected;  // in the first line
    };
    const std::vector<Case> cases = {
        {"a component's field", Cell, R"("color": "#8d9a78")", R"("colour": "#8d9a78")",
         "MeshRenderer.colour: unknown field; did you mean 'color'? (MeshRenderer has: mesh, color)"},
        {"a data asset's field", "data/merge/vehicle_1.json", R"("skinTemplate")", R"("skinTemplat")",
         "MergeData.skinTemplat: unknown field; did you mean 'skinTemplate'?"},
        {"an override's field", WideLevel, R"("Board/FarWall:BoxCollider.size")", R"("Board/FarWall:BoxCollider.sise")",
         "Level_Wide/Board/FarWall: BoxCollider.sise: unknown field; did you mean 'size'?"},
        {"an override's path", WideLevel, R"("Board/FarWall:position")", R"("Board/FarWal:position")",
         "the override names nothing: 'Level_Wide/Board' has no child 'FarWal'; did you mean 'FarWall'?"},
        {"an override's component", WideLevel, R"("Board/FarWall:BoxCollider.size")", R"("Board/FarWall:BoxColider.size")",
         "the override names nothing: unknown component type 'BoxColider'; did you mean 'BoxCollider'?"},
        {"a key of an object", WideLevel, R"("name": "Spawn3")", R"("name": "Spawn3", "tranform": {})",
         "tranform: unknown key; did you mean 'transform'?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCopy();
        const int line = Edit(c.file, c.from, c.to);
        const Result result = Validate();
        EXPECT_EQ(result.exitCode, 1);
        const std::string first = result.out.substr(0, result.out.find('\n'));
        EXPECT_EQ(first.find(prefix_ + c.file + ":" + std::to_string(line) + ": "), 0u) << first;
        EXPECT_NE(first.find(c.expected), std::string::npos) << first;
    }
}

}  // namespace
}  // namespace cli_test
