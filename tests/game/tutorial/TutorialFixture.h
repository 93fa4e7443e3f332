#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/ui/Text.h"
#include "game/level/LevelBehaviour.h"
#include "game/tutorial/MergeTutorial.h"
#include "game/tutorial/MoveTutorial.h"
#include "game/tutorial/TutorialController.h"
#include "testkit/BoardScene.h"
#include "tests/game/tutorial/PointerHintSet.h"

namespace tutorial_test {

// The board scene with a tutorial's furniture: the three pointer hints, an explanation panel with
// its label, a tutorial controller and a level root whose start the controller waits for.
class TutorialFixture : public ::testing::Test, protected testkit::BoardScene, protected PointerHintSet {
protected:
    TutorialFixture() : BoardScene(4), PointerHintSet(world.scene()) {
        panel = &world.scene().CreateObject("Panel");
        engine::SceneObject& label = world.scene().CreateObject("Label");
        label.transform().SetParent(&panel->transform());
        text = &label.AddComponent<engine::Text>();
        panel->SetActive(false);
        controller = &world.scene().CreateObject("Tutorial").AddComponent<game::TutorialController>();
        level = &world.scene().CreateObject("Level").AddComponent<game::LevelBehaviour>();
    }
    ~TutorialFixture() override { game::LevelBehaviour::Started.Clear(); }

    // A step as the level data makes it: disabled until its turn, wired to the shared furniture.
    template <class T>
    T& AddStep(const std::string& name, const std::string& explanation = "Step") {
        engine::SceneObject& object = world.scene().CreateObject(name);
        T& step = object.AddComponent<T>();
        step.enabled(false);
        step._animationController = hints;
        step._tutorialController = controller;
        step._text = text;
        step._explanation = explanation;
        return step;
    }

    game::TutorialTree& AddTree(game::TutorialBase& first) {
        game::TutorialTree& tree = controller->_tutorialTrees.emplace_back();
        tree._startNode = &first;
        return tree;
    }

    // The level starts (as the play button makes it), and the first frame runs.
    void StartLevel() {
        world.Step();
        game::LevelBehaviour::Started.Raise(*level);
        world.Step();
    }

    void Drag(glm::vec2 from, glm::vec2 to) {
        script->Drag(from, to, 4);
        world.StepFrames(script->framesLeft());
    }

    bool Logged(const std::string& text) const { return capture.Contains(engine::LogKind::Plain, text); }
    std::size_t CountLogged(const std::string& text) const { return capture.CountMessage(text); }

    engine::ScopedLogCapture capture;
    engine::SceneObject* panel = nullptr;
    engine::Text* text = nullptr;
    game::TutorialController* controller = nullptr;
    game::LevelBehaviour* level = nullptr;
};

}  // namespace tutorial_test
