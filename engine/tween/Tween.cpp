/*
 * Lets game code steer a tween through a handle that owns no tween state. Each call looks up the
 * runner by id and then the record in it, and does nothing to the tween if either is not found.
 * Setters return the handle so that calls can be chained.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

TweenRunner* Tween::Runner() const { return TweenRunner::FindRunner(runnerId_); }

TweenRecord* Tween::Record() const {
    TweenRunner* runner = Runner();
    return runner ? runner->Find(*this) : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
    // The negated comparison also rejects NaN, which fails every ordering test; isfinite rejects
    // infinity.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::Error("A tween delay must be zero or more seconds; the delay was ignored");
        return *this;
    }
    // A tween that has started keeps its delay, and the call is ignored without a log entry.
    if (TweenRecord* record = Record(); record && !record->started) record->delayLeft = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* record = Record()) record->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenRecord* record = Record()) {
        // 0 reads as "once", as does 1; any negative count loops without end.
        record->loops = count < 0 ? -1 : std::max(count, 1);
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (TweenRecord* record = Record(); record && !record->started) record->speedBased = speedBased;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Replaces the earlier callback; only one is held.
    if (TweenRecord* record = Record()) record->onComplete = std::move(callback);
    return *this;
}

void Tween::Complete() {
    // Finding the record first proves that the runner exists and still knows this handle before
    // the slot is used.
    if (Record()) Runner()->CompleteSlot(slot_);
}

void Tween::Kill() {
    if (Record()) Runner()->Release(slot_);
}

void Tween::Pause() {
    if (TweenRecord* record = Record()) record->paused = true;
}

void Tween::Play() {
    if (TweenRecord* record = Record()) record->paused = false;
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenRecord* record = Record();
    // A tween still waiting out its delay is active but not playing.
    return record && !record->paused && record->delayLeft <= 0.0;
}

}  // namespace engine
