/*
 * Slides the pointer image between the screen points of two world positions, over and over.
 */
#include "game/tutorial/Point_SwipeAnimation.h"

#include "engine/core/TypeOf.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_REGISTER_TYPE(Point_SwipeAnimation);

namespace {
constexpr float SwipeSeconds = 1.0f;
}  // namespace

void Point_SwipeAnimation::StartAnimation() {
    if (engine::Transform* image = _pointImage.Get()) {
        // The image must stand at the start before the tween is made, since the slide runs from
        // there; Restart jumps back instead of sliding back.
        image->position(ScreenPointOf(startPos));
        _tween = engine::Tweens::MoveTo(*image, ScreenPointOf(endPos), SwipeSeconds)
                     .SetLoops(-1, engine::LoopType::Restart);
    }
    PointAnimBase::StartAnimation();
}

}  // namespace game
