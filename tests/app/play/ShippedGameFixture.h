/*
 * Loads the game's start scene into a world of its own and lets tests step it, tap its buttons and
 * read its state. The constructor does the loading and records the outcome instead of failing, so
 * a test asserts `loaded` first and shows `loadProblems`. After that, game time moves when a test
 * steps the world, directly or through RunUntil and TapButton. The GameOver handler adds to `wins`
 * and `losses` as levels end, and Errors filters what the log capture has kept.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/AutoPlayer.h"
#include "app/LevelLoopScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/SceneLoader.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/random/Random.h"
#include "engine/scene/PointerScript.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIInput.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelGameController.h"
#include "game/level/LevelUIManager.h"
#include "game/stats/StatsManager.h"

namespace play_test {

// The game as it ships: the start scene loaded from the project's assets folder, as the game
// loads it, played at 60 frames a second with a pointer that a test or the automatic player moves.
class ShippedGame : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    ShippedGame() {
        // Seeded before the load, so whatever the load draws from Random starts from the same
        // state in each run.
        engine::Random::InitState(7);
        database = std::make_unique<engine::AssetDatabase>(world, std::filesystem::path(CRUSHLANE_SOURCE_DIR) / "assets");
        engine::LoadReport report;
        database->LoadProject(report);
        engine::SceneLoader(*database).Load(database->project().startScene, report);
        loaded = !report.HasErrors();
        std::ostringstream problems;
        report.Print(problems, "");
        loadProblems = problems.str();
        pointer = &engine::PointerScript::Of(world);
        engine::UIInput::Of(world);
        game::LevelBehaviour::GameOver.Add([this](game::LevelBehaviour&, bool won) { (won ? wins : losses) += 1; });
    }
    ~ShippedGame() override {
        // Both events are static and outlive the fixture, while handlers added to them capture the
        // fixture or a test's locals. Without the clearing, a later test would call into destroyed
        // objects.
        game::LevelBehaviour::GameOver.Clear();
        game::EnemyCombatBehaviour::OnDeathEvent.Clear();
    }

    game::LevelBehaviour* Level() {
        auto* controller = game::LevelGameController::Instance();
        return controller ? controller->CurrentLevel() : nullptr;
    }
    // Call while there is a current level: the result of Level() is dereferenced directly.
    game::LevelUIManager& Screens() { return *Level()->sceneObject().GetComponentInChildren<game::LevelUIManager>(true); }
    int StoredLevel() { return world.Settings().GetInt(game::LevelAdjustor::LevelKey, 1); }
    int Stat(game::StatType type) {
        auto* stats = Level()->sceneObject().GetComponentInChildren<game::StatsManager>(true);
        return stats->statItems.Find(type)->counter;
    }

    // Steps until `done` holds or `seconds` of game time have passed; true when it held.
    template <class Predicate>
    bool RunUntil(Predicate done, double seconds) {
        // 10 seconds make 600 frames; a fraction of a frame is dropped.
        const int frames = static_cast<int>(seconds / Frame);
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return true;
            world.Step(Frame);
        }
        // Asked once more, since the last step may be the one that made it hold.
        return done();
    }

    // Every error and exception logged so far, one per line.
    std::string Errors() const {
        std::string errors;
        for (const engine::LogEntry& entry : log.Entries()) {
            if (entry.kind == engine::LogKind::Error || entry.kind == engine::LogKind::Exception) {
                errors += entry.message + "\n";
            }
        }
        return errors;
    }

    static glm::vec2 CentreOf(const engine::Button& button) {
        const auto corners = button.sceneObject().GetComponent<engine::UIElement>()->GetWorldCorners();
        return glm::vec2((corners[0] + corners[2]) * 0.5f);
    }
    void TapButton(const engine::Button& button) {
        pointer->Tap(CentreOf(button));
        // One frame beyond those the tap still needs, so a test can check its effect right after.
        world.StepFrames(pointer->framesLeft() + 1, Frame);
    }

    // Declared before the world, so it is destroyed after it.
    engine::ScopedLogCapture log;
    engine::World world;
    std::unique_ptr<engine::AssetDatabase> database;
    bool loaded = false;
    std::string loadProblems;
    engine::PointerScript* pointer = nullptr;
    int wins = 0;
    int losses = 0;
};

}  // namespace play_test
