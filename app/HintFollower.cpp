/*
 * Acts out the pointer hints of the level being played by queuing gestures on the world's scripted
 * pointer. Each update first waits until the queued gestures have run out, then either watches for
 * a click or select hint or, with the pointer held down, waits for the swipe hint. A select hint
 * leads from watching to holding, and the release leads back.
 */
#include "app/HintFollower.h"

#include <glm/vec2.hpp>

#include "engine/core/TypeOf.h"
#include "engine/scene/Camera.h"
#include "engine/scene/PointerInput.h"
#include "engine/scene/PointerScript.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "game/level/LevelGameController.h"
#include "game/tutorial/PointAnimationController.h"

namespace crushlane {

ENGINE_REGISTER_TYPE(HintFollower);

namespace {

// A hint switched on, with its positions; none while it is off.
const game::PointAnimBase* Shown(const game::PointAnimationController& hints, game::PointAnimations kind) {
    // A hint object may exist and be switched off; callers get null for that as for a missing one.
    const game::PointAnimBase* hint = hints.Animation(kind);
    return hint && hint->isActiveAndEnabled() ? hint : nullptr;
}

glm::vec2 ScreenOf(const glm::vec3& worldPoint) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera the point's own x and y are taken as screen coordinates.
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(worldPoint) : worldPoint;
    return {screen.x, screen.y};
}

// Frames to wait for the press to reach the step before giving up on a swipe hint.
constexpr int FramesForSwipeToShow = 30;

}  // namespace

engine::PointerScript& HintFollower::Pointer() {
    if (!pointer_) pointer_ = &engine::PointerScript::Of(world());
    return *pointer_;
}

void HintFollower::OnUpdate() {
    const auto* controller = game::LevelGameController::Instance();
    const game::LevelBehaviour* level = controller ? controller->CurrentLevel() : nullptr;
    const auto* hints = hints_.FirstActive(level ? &level->sceneObject() : nullptr);
    engine::PointerScript& script = Pointer();
    // Without a level the cached list is empty and there are no hints. While a gesture is still
    // running, neither the reading time nor the held frames go on.
    if (!hints || !script.IsDone()) return;
    if (phase_ == Phase::Holding) {
        Hold(*hints);
    } else {
        Watch(*hints);
    }
}

void HintFollower::Watch(const game::PointAnimationController& hints) {
    const game::PointAnimBase* click = Shown(hints, game::PointAnimations::ClickAnimation);
    const game::PointAnimBase* select = Shown(hints, game::PointAnimations::SelectAnimation);
    if (!click && !select) {
        // The reading time must be unbroken: a hint that goes away early starts from zero when it
        // returns.
        shownFor_ = 0.0f;
        return;
    }
    shownFor_ += engine::Time::deltaTime();
    // At 1/60 s a frame, the default 0.5 s is about 30 frames.
    if (shownFor_ < secondsToReadHint) return;
    shownFor_ = 0.0f;
    engine::PointerScript& script = Pointer();
    // When both hints show, the click comes first.
    if (click) {
        // The click hint's point is the button's own place on the screen.
        script.Tap({click->startPos.x, click->startPos.y}).Wait(2);
        ++taps_;
        return;
    }
    script.Press(ScreenOf(select->startPos)).Wait(2);
    phase_ = Phase::Holding;
    heldFrames_ = 0;
}

void HintFollower::Hold(const game::PointAnimationController& hints) {
    engine::PointerScript& script = Pointer();
    const game::PointAnimBase* swipe = Shown(hints, game::PointAnimations::SwipeAnimation);
    // Just the frames without a swipe hint are counted: 29 of them return here, and the 30th goes
    // on to let go.
    if (!swipe && ++heldFrames_ < FramesForSwipeToShow) return;
    if (swipe) {
        const glm::vec2 from = ScreenOf(swipe->startPos);
        const glm::vec2 to = ScreenOf(swipe->endPos);
        for (int i = 1; i <= dragFrames; ++i) {
            // Starts at 1 since the pointer is already pressed: with 12 frames the first move goes
            // 1/12 of the way and the last lands on the end point.
            script.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(dragFrames)));
        }
        script.Release(to).Wait(2);
        ++drags_;
    } else {
        // Giving up lets go where the pointer is, so that it does not stay pressed, and does not
        // count as a drag.
        script.Release(engine::PointerInput::Of(world()).position());
    }
    phase_ = Phase::Watching;
}

ENGINE_DESCRIBE(HintFollower, self, fields) {
    fields("secondsToReadHint", self.secondsToReadHint)("dragFrames", self.dragFrames);
}

}  // namespace crushlane
