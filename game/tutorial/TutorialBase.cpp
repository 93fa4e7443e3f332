/*
 * Holds what the tutorial steps share: the explanation panel, the access to the pointer hints and
 * the passage to the next step. Enabling a step shows its text, and NextTutorial disables it and
 * enables its successor, or ends the tree when there is none.
 */
#include "game/tutorial/TutorialBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "game/tutorial/PointAnimationController.h"
#include "game/tutorial/TutorialController.h"

namespace game {

ENGINE_REGISTER_TYPE(TutorialBase);

std::string TutorialBase::ShownText(const std::string& stored) {
    std::string shown;
    shown.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The bounds test comes before the look ahead, so a backslash at the very end is copied as
        // it is. Four characters a, backslash, n, b come out as three.
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
            shown += '\n';
            ++i;
        } else {
            shown += stored[i];
        }
    }
    return shown;
}

void TutorialBase::ShowPanel(bool shown) {
    engine::Text* text = _text.Get();
    if (!text) return;
    if (engine::Transform* panel = text->transform().parent()) panel->sceneObject().SetActive(shown);
}

void TutorialBase::OnEnable() {
    ShowPanel(true);
    if (engine::Text* text = _text.Get()) text->text(ShownText(_explanation));
    StepStarted.Raise(*this);
}

void TutorialBase::OnDisable() { ShowPanel(false); }

void TutorialBase::HideBoardHints(const glm::vec3& at) {
    if (PointAnimationController* hints = Hints()) {
        hints->SwipeAnim(false, at, at);
        hints->SelectAnim(false, at);
    }
}

void TutorialBase::Set(Entity*) {}

PointAnimationController* TutorialBase::Hints() const { return _animationController.Get(); }

void TutorialBase::NextTutorial(Entity* entity) {
    enabled(false);
    // The panel is hidden before the next step is enabled; if both steps share a label, hiding it
    // later would close the panel the next step has just opened.
    ShowPanel(false);
    TutorialBase* next = _nextTutorial.Get();
    if (!next) {
        if (TutorialController* controller = _tutorialController.Get()) controller->EndTutorial();
        return;
    }
    next->enabled(true);
    next->Set(entity);
}

ENGINE_DESCRIBE(TutorialBase, self, fields) {
    fields("_animationController", self._animationController)("_tutorialController", self._tutorialController)(
        "_text", self._text)("_explanation", self._explanation)("_nextTutorial", self._nextTutorial);
}

}  // namespace game
