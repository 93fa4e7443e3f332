/*
 * Places the pointer image below a screen point and pulses its scale.
 */
#include "game/tutorial/Point_ClickAnimation.h"

#include "engine/core/TypeOf.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_REGISTER_TYPE(Point_ClickAnimation);

void Point_ClickAnimation::StartAnimation() {
    if (engine::Transform* image = _pointImage.Get()) {
        // startPos is already in screen pixels. With a parent scale of 0.5 the offset is 50, so a
        // button at y 300 puts the image at 250.
        image->position({startPos.x, startPos.y - BelowTargetOnScreen(), startPos.z});
        _tween = engine::Tweens::ScaleTo(*image, PulseScale, PulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
    }
    PointAnimBase::StartAnimation();
}

}  // namespace game
