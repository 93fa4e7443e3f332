#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

#include "app/CachedChildren.h"

namespace engine {
class PointerScript;
}  // namespace engine

namespace game {
class PointAnimBase;
class PointAnimationController;
}  // namespace game

namespace crushlane {

// Does what the tutorial's pointer hints show, through the pointer as a player's finger would:
// taps where the click hint points, presses where the select hint points and, once the swipe hint
// shows the way, drags there and lets go. It waits a moment after each gesture so that the step
// can react and show its next hint. The hints are those of the level being played.
class HintFollower final : public engine::Behaviour {
public:
    // How long a hint is shown before the follower acts on it.
    float secondsToReadHint = 0.5f;
    int dragFrames = 12;

    void OnUpdate() override;
    ENGINE_FIELDS;

    // Between the press on a select hint and the release of its swipe: the pointer is held down.
    bool Holding() const { return phase_ == Phase::Holding; }

    // Gestures made so far.
    int Taps() const { return taps_; }
    int Drags() const { return drags_; }

private:
    enum class Phase { Watching, Holding };

    void Watch(const game::PointAnimationController& hints);
    void Hold(const game::PointAnimationController& hints);
    engine::PointerScript& Pointer();

    // The hints of the level being played, found once per level.
    CachedChildren<game::PointAnimationController> hints_;
    // The world's scripted pointer, found on first use (a world keeps its systems while it lasts).
    engine::PointerScript* pointer_ = nullptr;
    Phase phase_ = Phase::Watching;
    float shownFor_ = 0.0f;
    int heldFrames_ = 0;
    int taps_ = 0;
    int drags_ = 0;
};

}  // namespace crushlane
