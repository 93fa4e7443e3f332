#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/time/World.h"
#include "game/level/LevelGameController.h"

namespace level_test {

// Finishes its level as won the moment it is enabled, as an already-won level does.
class FinishesOnEnable final : public engine::Behaviour {
public:
    void OnEnable() override {
        if (auto* level = sceneObject().GetComponentInParent<game::LevelBehaviour>()) level->FinishGame(true);
    }
};

// A world with the level-flow controller in its scene and level templates outside it.
class LevelFixture : public ::testing::Test {
protected:
    void TearDown() override { ClearStaticEvents(); }

    static void ClearStaticEvents() {
        game::LevelBehaviour::Started.Clear();
        game::LevelBehaviour::Created.Clear();
        game::LevelBehaviour::Initialized.Clear();
        game::LevelBehaviour::GameOver.Clear();
        game::LevelBehaviour::Destroyed.Clear();
        game::LevelAdjustor::LevelCreated.Clear();
        game::LevelAdjustor::LevelDisposed.Clear();
    }

    game::LevelBehaviour& MakeTemplate(const std::string& name, bool finishesItself = false) {
        auto& root = world.templates().CreateObject(name);
        auto& level = root.AddComponent<game::LevelBehaviour>();
        if (finishesItself) world.templates().CreateObject("Pass", &root.transform()).AddComponent<FinishesOnEnable>();
        return level;
    }

    // The controller is made inactive, filled, then activated, as a loaded scene would be.
    game::LevelGameController& MakeController(const std::vector<game::LevelBehaviour*>& ordered,
                                              const std::vector<game::LevelBehaviour*>& secondary = {}) {
        auto& object = world.scene().CreateObject("LevelGameController");
        object.SetActive(false);
        auto& controller = object.AddComponent<game::LevelGameController>();
        for (auto* level : ordered) controller.LevelController()._levelsOrdered.emplace_back(level);
        for (auto* level : secondary) controller.LevelController()._secondaryLevels.emplace_back(level);
        object.SetActive(true);
        return controller;
    }

    // The name of the template the current level was cloned from (clones keep the name).
    std::string CurrentLevelName(game::LevelGameController& controller) const {
        auto* level = controller.CurrentLevel();
        return level ? level->name() : std::string("<none>");
    }

    int StoredLevel() { return world.Settings().GetInt("Level", 1); }
    int StoredPrevious() { return world.Settings().GetInt("PreviousLevel", 0); }

    int LiveLevels() {
        std::vector<game::LevelBehaviour*> levels;
        world.scene().FindAll(levels);
        return static_cast<int>(levels.size());
    }

    engine::World world;
};

}  // namespace level_test
