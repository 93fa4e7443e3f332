#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include <glm/vec3.hpp>

#include "CliFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/path/Path.h"
#include "engine/scene/Camera.h"
#include "engine/scene/PointerScript.h"
#include "engine/time/World.h"
#include "game/board/GridBox.h"
#include "game/board/VehicleController.h"
#include "game/board/VehicleGridController.h"
#include "game/level/LevelGameController.h"
#include "game/vehicles/Entity_Vehicle.h"

namespace cli_test {
namespace {

const fs::path ProjectAssets = fs::path(CRUSHLANE_SOURCE_DIR "/assets");

TEST_F(Cli, TheProjectsOwnAssetsAreClean) {
    const Result result = Run({"validate", ProjectAssets.string()});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(" files checked, 0 problems"), std::string::npos) << result.err;
}

TEST_F(Cli, ABrokenReferenceInACopyOfTheAssetsIsOneClearLine) {
    const fs::path copy = CopyOfGameAssets();
    const int line = ReplaceInFile(copy / "prefabs/board/board.json", R"("#Lanes/Lane2": "#Lanes/Lane2/Path")",
                                   R"("#Lanes/Lane2": "#Lanes/Lane2/Road:Path")");
    ASSERT_NE(line, 0);

    const Result result = Run({"validate", copy.string()});
    EXPECT_EQ(result.exitCode, 1);
    const std::string prefix = copy.generic_string() + "/";
    // The problem itself comes first, at the line it was written; what uses the board says so once each.
    EXPECT_EQ(
        result.out.substr(0, result.out.find('\n')),
        prefix + "prefabs/board/board.json:" + std::to_string(line) +
            ": Board: PathController._linePaths[#Lanes/Lane2]: '#Lanes/Lane2/Road:Path' refers to nothing: 'Road' has "
            "no Path")
        << result.out;
    // What only follows from it is folded under it: the first such line, then how many more.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 3) << result.out;
    EXPECT_NE(result.out.find("  ... and "), std::string::npos) << result.out;

    // The level template holds the board; the levels, its instances, say that the template failed
    // (all of it with --all), each naming the cause.
    const Result all = Run({"validate", copy.string(), "--all"});
    EXPECT_EQ(all.exitCode, 1);
    const std::string because = " (because prefabs/board/board.json:" + std::to_string(line) + " failed to load)";
    struct Use {
        const char* file;
        const char* at;    // the text of the line the use is reported at
        const char* rest;  // the line after its "file:line: "
    };
    for (const Use& use : {Use{"prefabs/levels/level_template.json", R"("prefab": "prefabs/board/board.json")",
                               "Level_Template: prefab: 'prefabs/board/board.json' failed to load"},
                           Use{"prefabs/levels/level_1.json", R"("prefab": "prefabs/levels/level_template.json")",
                               "prefab: 'prefabs/levels/level_template.json' failed to load"}}) {
        const std::string expected = prefix + use.file + ":" + std::to_string(LineIn(copy / use.file, use.at)) + ": " +
                                     use.rest + because;
        EXPECT_NE(all.out.find(expected), std::string::npos) << expected << "\n" << all.out;
    }
    // Every line of it names its cause, but the cause itself.
    std::istringstream lines(all.out);
    std::string each;
    std::getline(lines, each);
    while (std::getline(lines, each)) EXPECT_NE(each.find(because), std::string::npos) << each;
    EXPECT_NE(result.err.find(" problems"), std::string::npos) << result.err;
}

// The four-lane level of docs/assets.md, as written there: it validates against the game's rules
// and plays, its added lane taking vehicles.
TEST_F(Cli, TheDocumentedFourLaneLevelValidatesAndPlaysOnItsAddedLane) {
    const std::string docs = ReadFile(fs::path(CRUSHLANE_SOURCE_DIR) / "docs/assets.md");
    const std::size_t start = docs.find("// assets/prefabs/levels/four_lanes.json");
    ASSERT_NE(start, std::string::npos) << "docs/assets.md lost its four-lane example";
    const std::string level = docs.substr(start, docs.find("```", start) - start);
    const fs::path copy = CopyOfGameAssets();
    std::ofstream(copy / "prefabs/levels/four_lanes.json", std::ios::binary) << level;
    ASSERT_NE(ReplaceInFile(copy / "scenes/game.json", R"("_levelsOrdered": ["prefabs/levels/level_1.json")",
                            R"("_levelsOrdered": ["prefabs/levels/four_lanes.json")"),
              0);

    const Result validate = Run({"validate", copy.string()});
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    EXPECT_EQ(validate.out, "");
    const fs::path trace = scratch_ / "trace.jsonl";
    const Result sim = Run({"--data-dir", dataDir_.string(), "sim", "--assets", copy.string(), "--levels", "1",
                            "--win-chance", "1", "--seed", "4", "--trace", trace.string()});
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_NE(sim.out.find("level 1 created from FourLanes"), std::string::npos) << sim.out;
    EXPECT_NE(sim.out.find("level 1 won"), std::string::npos) << sim.out;
    EXPECT_NE(ReadFile(trace).find(R"("cell":"Lane3")"), std::string::npos) << ReadFile(trace);
}

}  // namespace
}  // namespace cli_test

namespace content_test {
namespace {

// The project's start scene, loaded as the game loads it, played through the pointer as a player
// would: what the data rules cannot see (placements, camera, layers in use) is seen here.
class ProjectContent : public ::testing::Test {
protected:
    void SetUp() override {
        database = std::make_unique<engine::AssetDatabase>(world, cli_test::ProjectAssets);
        engine::LoadReport report;
        ASSERT_TRUE(database->LoadProject(report));
        engine::SceneLoader(*database).Load(database->project().startScene, report);
        ASSERT_FALSE(report.HasErrors()) << report.Lines().front();
        world.Step();  // the level-flow controller builds level 1 before its first frame
    }
    void TearDown() override {
        database.reset();
        engine::Layers::Reset();
        game::LevelBehaviour::GameOver.Clear();
        game::LevelAdjustor::LevelDisposed.Clear();
    }

    glm::vec2 ScreenOf(const glm::vec3& point) const {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }
    void Drag(const glm::vec3& from, const glm::vec3& to) {
        auto& script = engine::PointerScript::Of(world);
        script.Drag(ScreenOf(from), ScreenOf(to), 6);
        world.StepFrames(script.framesLeft());
    }
    static game::Entity_Vehicle* On(const game::GridBox& cell) {
        return dynamic_cast<game::Entity_Vehicle*>(cell.slot->PlacedItem.Get());
    }

    engine::ScopedLogCapture log;
    engine::World world;
    std::unique_ptr<engine::AssetDatabase> database;  // goes before the world
};

TEST_F(ProjectContent, VehiclesAreBoughtMergedAndDrivenDownALaneWithoutAConfigurationError) {
    game::LevelBehaviour* level = game::LevelGameController::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level_1");
    auto* shop = engine::FindFirst<game::VehicleController>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->CreateEntity());
    ASSERT_TRUE(shop->CreateEntity());
    world.Step();
    game::Entity* first = shop->entityList.at(0).Get();
    game::Entity* second = shop->entityList.at(1).Get();
    const game::GridBox& target = *first->currentGridBox;
    const game::GridBox& source = *second->currentGridBox;

    Drag(second->transform().position(), first->transform().position());
    game::Entity_Vehicle* product = On(target);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->type, game::EntityType::Vehicle_2);
    EXPECT_EQ(product->Level(), 2);
    EXPECT_TRUE(source.slot->isAvailable);

    const engine::Transform* lane = level->transform().Find("Board/Lanes/Lane1");
    ASSERT_NE(lane, nullptr);
    Drag(product->transform().position(), lane->position() + glm::vec3(0.0f, 0.0f, 6.0f));
    EXPECT_EQ(product->sceneObject().tag(), "Vehicle");
    const float droppedAt = product->transform().position().z;
    world.StepFrames(60);
    // Up the lane, towards the zombies: the run goes from the path's end at the entry to its start.
    EXPECT_GT(product->transform().position().z, droppedAt + 2.0f);

    std::string errors;
    for (const engine::LogEntry& entry : log.Entries()) {
        if (entry.kind != engine::LogKind::Warning && entry.kind != engine::LogKind::Plain)
            errors += entry.message + "\n";
    }
    EXPECT_EQ(errors, "");
}

TEST_F(ProjectContent, TheLevelsShareTheTemplateAndDifferOnlyWhereEachSays) {
    engine::LoadReport report;
    const engine::SceneObject* shared = database->LoadPrefab("prefabs/levels/level_template.json", report);
    const engine::SceneObject* first = database->LoadPrefab("prefabs/levels/level_1.json", report);
    const engine::SceneObject* second = database->LoadPrefab("prefabs/levels/level_2.json", report);
    const engine::SceneObject* shortLanes = database->LoadPrefab("prefabs/levels/level_7.json", report);
    ASSERT_TRUE(shared && first && second && shortLanes) << testing::PrintToString(report.Lines());
    auto board = [](const engine::SceneObject& level) {
        return level.transform().Find("Board")->sceneObject().GetComponent<game::VehicleGridController>();
    };
    auto laneStart = [](const engine::SceneObject& level, const char* lane) {
        return level.transform()
            .Find(std::string("Board/Lanes/") + lane + "/Path")
            ->sceneObject()
            .GetComponent<engine::Path>()
            ->waypoints.front();
    };
    EXPECT_EQ(board(*shared)->_offSetX, 0);
    EXPECT_EQ(board(*first)->_offSetX, 0);
    EXPECT_EQ(board(*second)->_offSetX, 1);
    EXPECT_EQ(laneStart(*first, "Lane1"), glm::vec3(0.0f, 0.0f, 18.0f));
    EXPECT_LT(laneStart(*shortLanes, "Lane1").z, laneStart(*first, "Lane1").z);
    // What a level does not name stays as the template has it.
    EXPECT_EQ(laneStart(*second, "Lane0"), laneStart(*shared, "Lane0"));
    EXPECT_EQ(board(*second)->grids.size(), 3u);
    EXPECT_EQ(board(*second)->grids[2].columns[2]->sceneObject().transform().localPosition(),
              board(*first)->grids[2].columns[2]->sceneObject().transform().localPosition());
    // Only level 1 carries the tutorial.
    EXPECT_NE(first->transform().Find("Tutorial"), nullptr);
    EXPECT_EQ(shared->transform().Find("Tutorial"), nullptr);
    EXPECT_EQ(second->transform().Find("Tutorial"), nullptr);
    EXPECT_EQ(first->name(), "Level_1");
    EXPECT_EQ(second->name(), "Level_2");
}

}  // namespace
}  // namespace content_test
