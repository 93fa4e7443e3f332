#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/EnumInfo.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenRunner;
struct TweenRecord;

// How a looping tween starts its next cycle: from the start again, or back the way it came.
ENGINE_ENUM(LoopType, Restart, Yoyo)

// A weak handle to a running tween. Copying it is cheap; once the tween has ended (completed,
// killed, or its target removed) every call on the handle does nothing and IsActive() is false,
// so game code may keep handles around without tracking their lifetime.
//
// The setters return the handle so that a tween reads as one statement:
//     Tweens::MoveTo(coin, target, 0.5f).SetDelay(0.2f).OnComplete([this] { Arrived(); });
// Delay, speed-based timing and the start value take effect when the tween starts, so they are
// set in the frame the tween is made.
class Tween {
public:
    Tween() = default;

    // Seconds of game time before the tween starts (once, not before every loop).
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // count is the number of cycles in all: 1 plays once, -1 loops without end.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Reads the duration given to the factory as a speed (units, or degrees for rotations, per
    // second); the duration follows from the distance the tween covers once it starts.
    Tween& SetSpeedBased(bool speedBased = true);
    // Replaces the callback run when the tween ends by itself or through Complete(); never on Kill().
    Tween& OnComplete(std::function<void()> callback);

    // Jumps to the end and runs the completion callback. A tween without end stops at the end of
    // the cycle it is in.
    void Complete();
    // Stops where it stands, without the completion callback.
    void Kill();
    void Pause();
    void Play();

    // Not yet ended (it may still be waiting for its delay, or paused).
    bool IsActive() const;
    // Active, not paused and past its delay: the target is changing.
    bool IsPlaying() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenRunner;
    Tween(std::uint32_t runnerId, std::uint32_t slot, std::uint32_t generation)
        : runnerId_(runnerId), slot_(slot), generation_(generation) {}

    TweenRunner* Runner() const;
    // The tween's record while it is active; null once it has ended.
    TweenRecord* Record() const;

    std::uint32_t runnerId_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
