/*
 * Places the pointer image below the screen point of a world position and pulses its scale.
 */
#include "game/tutorial/Point_SelectAnimation.h"

#include "engine/core/TypeOf.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_REGISTER_TYPE(Point_SelectAnimation);

void Point_SelectAnimation::StartAnimation() {
    if (engine::Transform* image = _pointImage.Get()) {
        // Converted once per start, so the hint does not follow a vehicle or camera that moves
        // while it is on.
        const glm::vec3 screenPoint = ScreenPointOf(startPos);
        image->position({screenPoint.x, screenPoint.y - BelowTargetOnScreen(), screenPoint.z});
        _tween = engine::Tweens::ScaleTo(*image, PulseScale, PulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
    }
    PointAnimBase::StartAnimation();
}

void Point_SelectAnimation::StopAnimation() { PointAnimBase::StopAnimation(); }

}  // namespace game
