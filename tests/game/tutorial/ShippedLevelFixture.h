/*
 * Loads the stored start scene into a test world and lets tests play it through the pointer. SetUp
 * must succeed before any helper is used, since the level is looked up through the running game
 * and `script` is null until then. Gestures are queued on the script and take effect only as the
 * world is stepped, so each gesture helper queues first and then runs the frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Instantiate.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/random/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/PointerScript.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelGameController.h"

namespace tutorial_test {

// The game's own start scene, loaded from the source tree's assets as the game loads it, with a
// pointer for the test to play through. The level is the stored one (level 1 on fresh progress).
class ShippedLevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before anything is loaded, so random draws made while loading repeat from run to
        // run.
        engine::Random::InitState(1);
        database = std::make_unique<engine::AssetDatabase>(world, std::string(CRUSHLANE_SOURCE_DIR) + "/assets");
        engine::LoadReport report;
        database->LoadProject(report);
        engine::SceneLoader(*database).Load(database->project().startScene, report);
        // A failure here only leaves this function, with `script` still null. A derived SetUp must
        // check for it before going on.
        ASSERT_FALSE(report.HasErrors()) << report.Count() << " problems loading the start scene";
        script = &engine::PointerScript::Of(world);
        engine::UIInput::Of(world);
        world.Step();
    }
    void TearDown() override { database.reset(); }

    // Throws instead of using ASSERT, which cannot be used in a function that returns a value.
    game::LevelBehaviour& Level() const {
        game::LevelBehaviour* level = game::LevelGameController::Instance()->CurrentLevel();
        if (!level) throw std::runtime_error("no level is played");
        return *level;
    }
    // The search also covers inactive objects, so a component can be fetched before the game shows
    // it.
    template <class T>
    T& InLevel() const {
        T* found = Level().sceneObject().GetComponentInChildren<T>(true);
        if (!found) throw std::runtime_error("the level has no such component");
        return *found;
    }
    // A tap on an interface button, through the pointer.
    void Tap(const engine::Component& button) {
        // An interface button's position is already in screen units, so it skips the camera
        // conversion that ScreenOf does.
        const glm::vec3 at = button.transform().position();
        script->Tap({at.x, at.y}).Wait(1);
        RunScript();
    }
    // The start screen's play button.
    void Play() {
        world.StepFrames(30);
        const engine::Button* play = nullptr;
        for (engine::Button* button : ButtonsInLevel()) {
            // The list includes hidden buttons, hence the check for active ones. If several match,
            // the last is tapped.
            if (button->sceneObject().activeInHierarchy() && button->sceneObject().name() == "PlayButton") play = button;
        }
        if (!play) throw std::runtime_error("the level shows no play button");
        Tap(*play);
    }
    std::vector<engine::Button*> ButtonsInLevel() const {
        std::vector<engine::Button*> buttons;
        Level().sceneObject().GetComponentsInChildren(buttons, true);
        return buttons;
    }
    // Sixty frames make a second. The added half rounds to the nearest frame: 1.1 seconds gives
    // 66.5, cut to 66.
    void Seconds(float seconds) { world.StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    glm::vec2 ScreenOf(const glm::vec3& worldPoint) const {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(worldPoint);
        return {screen.x, screen.y};
    }
    void RunScript() { world.StepFrames(script->framesLeft()); }
    void Drag(glm::vec2 from, glm::vec2 to) {
        script->Drag(from, to, 6);
        RunScript();
    }

    std::size_t CountLogged(const std::string& text) const { return capture.CountMessage(text); }

    // Declared before the world, so it is already capturing when the world is built and still is
    // when it goes.
    engine::ScopedLogCapture capture;
    engine::World world;
    std::unique_ptr<engine::AssetDatabase> database;
    engine::PointerScript* script = nullptr;
};

}  // namespace tutorial_test
