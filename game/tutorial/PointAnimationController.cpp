/*
 * Looks up a pointer hint by its kind, gives it its positions and switches the component on or
 * off. A kind without a hint is reported and the call then does nothing, so callers need no check
 * of their own.
 */
#include "game/tutorial/PointAnimationController.h"

#include <string>

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(PointAnimationController);

PointAnimBase* PointAnimationController::Animation(PointAnimations kind) const {
    const auto found = _animations.find(kind);
    return found == _animations.end() ? nullptr : found->second.Get();
}

PointAnimBase* PointAnimationController::Hint(PointAnimations kind) {
    PointAnimBase* hint = Animation(kind);
    if (!hint) {
        // Each kind has its own bit (select 1, swipe 2, click 4), so reporting one missing hint
        // does not silence the report for another.
        missing_.Report(1u << static_cast<unsigned>(kind), this, [kind] {
            return "The pointer hints have no " + std::string(EngineEnumInfo(kind).NameOf(static_cast<int>(kind))) +
                   "; it is not shown";
        });
    }
    return hint;
}

void PointAnimationController::SelectAnim(bool activation, const glm::vec3& startPos) {
    PointAnimBase* hint = Hint(PointAnimations::SelectAnimation);
    if (!hint) return;
    // The position goes in before the switch, because enabling the hint places its image from
    // startPos at once.
    hint->startPos = startPos;
    hint->enabled(activation);
}

void PointAnimationController::SwipeAnim(bool activation, const glm::vec3& startPos, const glm::vec3& endPos) {
    PointAnimBase* hint = Hint(PointAnimations::SwipeAnimation);
    if (!hint) return;
    hint->startPos = startPos;
    hint->endPos = endPos;
    hint->enabled(activation);
}

void PointAnimationController::ClickAnim(bool activation, const glm::vec3& startPos) {
    PointAnimBase* hint = Hint(PointAnimations::ClickAnimation);
    if (!hint) return;
    hint->startPos = startPos;
    hint->enabled(activation);
}

ENGINE_DESCRIBE(PointAnimationController, self, fields) { fields("_animations", self._animations); }

}  // namespace game
