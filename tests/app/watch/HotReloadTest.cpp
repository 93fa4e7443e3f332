#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "WatchFixture.h"
#include "app/HotReload.h"
#include "app/StartScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/random/Random.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelGameController.h"

namespace watch_test {
namespace {

using Result = crushlane::HotReload::Result;

// The game as `play --watch` runs it, without a window: the start scene of a copy of the assets,
// stepped frame by frame, with the reload asked at each frame boundary.
class HotReloading : public AssetsCopy {
protected:
    void Start(int storedLevel = 1) {
        engine::Random::InitState(7);
        world.Settings().SetInt(game::LevelAdjustor::LevelKey, storedLevel);
        database = std::make_unique<engine::AssetDatabase>(world, folder);
        reload.emplace(world, folder, database, std::chrono::milliseconds(0));  // a look at every boundary
        std::ostringstream loadOut;
        std::ostringstream loadErr;
        ASSERT_TRUE(crushlane::StartScene::Load(*database, folder, "play", loadOut, loadErr)) << loadErr.str();
        engine::UIInput::Of(world);
        world.StepFrames(10);
    }
    void TearDown() override {
        reload.reset();
        database.reset();
        AssetsCopy::TearDown();
    }

    Result Boundary() { return reload->AtFrameBoundary(out, err); }
    // A save seen at one frame boundary, found settled at the next.
    Result AfterSave() {
        EXPECT_EQ(Boundary(), Result::Unchanged);
        world.Step();
        return Boundary();
    }

    game::LevelBehaviour* Level() {
        auto* controller = game::LevelGameController::Instance();
        return controller ? controller->CurrentLevel() : nullptr;
    }
    game::GameManager* Manager() {
        game::LevelBehaviour* level = Level();
        return level ? level->sceneObject().GetComponent<game::GameManager>() : nullptr;
    }
    std::size_t Controllers() {
        std::vector<game::LevelGameController*> found;
        world.scene().FindAll(found);
        return found.size();
    }
    std::string Errors() const {
        std::string errors;
        for (const engine::LogEntry& entry : log.Entries()) {
            if (entry.kind == engine::LogKind::Error || entry.kind == engine::LogKind::Exception) errors += entry.message + "\n";
        }
        return errors;
    }

    engine::ScopedLogCapture log;
    engine::World world;
    std::unique_ptr<engine::AssetDatabase> database;
    std::optional<crushlane::HotReload> reload;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HotReloading, NothingTheGameIsBuiltFromSavedNothingRebuilt) {
    Start();
    game::LevelBehaviour* level = Level();
    ASSERT_NE(level, nullptr);
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(Boundary(), Result::Unchanged);
        world.Step();
        // A designer's notes, a new level not listed anywhere yet.
        if (frame == 1) std::ofstream(folder / "notes.txt") << "a fourth lane?\n";
        if (frame == 2) std::ofstream(folder / "prefabs/levels/draft.json") << "{ \"name\": \"Draft\" }\n";
    }
    EXPECT_EQ(Level(), level);
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST_F(HotReloading, ASavedLevelIsRebuiltFromTheChangedFilesAtTheNextFrameBoundary) {
    Start();
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->_levelStartCoin, 40);
    const engine::Ref<game::LevelBehaviour> before(*Level());
    const std::size_t templates = world.templates().objects().size();

    Edit("prefabs/levels/level_template.json", R"("_levelStartCoin": 40)", R"("_levelStartCoin": 55)");
    EXPECT_EQ(AfterSave(), Result::Reloaded) << err.str();
    EXPECT_EQ(out.str(), "reloaded scenes/game.json: prefabs/levels/level_template.json changed\n");
    // The running scene went whole; the new one has the saved value and one game of everything.
    EXPECT_EQ(before.Get(), nullptr);
    world.StepFrames(10);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->_levelStartCoin, 55);
    EXPECT_EQ(Controllers(), 1u);
    // The old templates went with the old content.
    EXPECT_EQ(world.templates().objects().size(), templates);
    world.StepFrames(120);
    EXPECT_EQ(Errors(), "");
}

TEST_F(HotReloading, TheRebuiltGameIsOnTheLevelThatWasPlayed) {
    Start(3);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Level()->sceneObject().name().rfind("Level_3", 0), 0u) << Level()->sceneObject().name();
    Edit("prefabs/levels/level_3.json", R"(":GameManager._levelStartCoin": 80)", R"(":GameManager._levelStartCoin": 85)");
    EXPECT_EQ(AfterSave(), Result::Reloaded) << err.str();
    world.StepFrames(10);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Level()->sceneObject().name().rfind("Level_3", 0), 0u) << Level()->sceneObject().name();
    EXPECT_EQ(Manager()->_levelStartCoin, 85);
}

TEST_F(HotReloading, ABrokenSaveKeepsTheRunningLevelAndPrintsItsProblems) {
    Start();
    game::LevelBehaviour* level = Level();
    ASSERT_NE(level, nullptr);
    const engine::Ref<game::LevelBehaviour> running(*level);

    Edit("prefabs/board/cell.json", R"("color": "#8d9a78")", R"("colour": "#8d9a78")");
    EXPECT_EQ(AfterSave(), Result::Refused);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(HasLine(err.str(), prefix + "prefabs/board/cell.json:14: ")) << err.str();
    EXPECT_NE(err.str().find("crushlane: play: prefabs/board/cell.json changed, but the assets break the data rules ("),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("); playing on with what was loaded\n"), std::string::npos) << err.str();
    // The game goes on as it was, with the layer names it was loaded with.
    world.StepFrames(60);
    EXPECT_EQ(running.Get(), level);
    EXPECT_EQ(Level(), level);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Boundary(), Result::Unchanged);  // the same broken save is not checked again

    // Mended, it comes in.
    err.str("");
    Edit("prefabs/board/cell.json", R"("colour": "#8d9a78")", R"("color": "#8d9a78")");
    EXPECT_EQ(AfterSave(), Result::Reloaded) << err.str();
    EXPECT_EQ(running.Get(), nullptr);
    world.StepFrames(10);
    EXPECT_NE(Level(), nullptr);
    EXPECT_EQ(Controllers(), 1u);
    EXPECT_EQ(Errors(), "");
}

TEST_F(HotReloading, AfterARefusedSaveANewFileThatMendsItIsReloaded) {
    Start();
    // The level names a price list that is not written yet...
    Edit("prefabs/levels/level_template.json", R"("data/prices/vehicles.json")", R"("data/prices/new.json")");
    EXPECT_EQ(AfterSave(), Result::Refused);
    EXPECT_NE(err.str().find("data/prices/new.json"), std::string::npos) << err.str();
    // ... and then is: the new file was never read by the game, and still brings the reload.
    fs::copy_file(folder / "data/prices/vehicles.json", folder / "data/prices/new.json");
    EXPECT_EQ(AfterSave(), Result::Reloaded) << err.str();
    EXPECT_EQ(out.str(), "reloaded scenes/game.json: data/prices/new.json changed\n");
}

}  // namespace
}  // namespace watch_test
