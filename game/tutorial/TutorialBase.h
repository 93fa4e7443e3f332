#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class Entity;
class PointAnimationController;
class TutorialController;

// One tutorial step: shows its explanation and a pointer hint and watches for the player's action.
// Steps are disabled until their turn; enabling a step starts it.
class TutorialBase : public engine::Behaviour {
public:
    engine::Ref<PointAnimationController> _animationController;
    engine::Ref<TutorialController> _tutorialController;
    // The explanation label; its parent object is the explanation panel.
    engine::Ref<engine::Text> _text;
    // "\n" as two characters (backslash, n) stands for a line break.
    std::string _explanation;
    // None for the last step of a tree.
    engine::Ref<TutorialBase> _nextTutorial;

    // Every step that starts, in any level; for traces and tools, the game does not listen.
    static inline engine::Event<TutorialBase&> StepStarted;

    // Hands the step the vehicle it is about; a plain step has no use for one.
    virtual void Set(Entity* entity);

    // The explanation as shown: every backslash-n pair made a line break.
    static std::string ShownText(const std::string& stored);

    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

protected:
    // Ends this step and starts the next, handing it `entity`; the last step ends its tree.
    virtual void NextTutorial(Entity* entity);

    PointAnimationController* Hints() const;
    // Hides the select and the swipe hint, both stopping at `at`.
    void HideBoardHints(const glm::vec3& at);

private:
    void ShowPanel(bool shown);
};

}  // namespace game
