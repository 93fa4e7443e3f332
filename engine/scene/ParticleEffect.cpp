/*
 * Runs a playback clock on game time. Play sets it to zero, OnUpdate adds each frame's delta while
 * playing, and at the end of the duration the clock wraps or the effect stops.
 */
#include "engine/scene/ParticleEffect.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_TYPE(ParticleEffect);

ENGINE_DESCRIBE(ParticleEffect, self, fields) {
    fields("duration", self.duration_)("looping", self.looping_)("playOnAwake", self.playOnAwake_)("startColor",
                                                                                                   self.startColor_);
}

void ParticleEffect::Play() {
    playing_ = true;
    time_ = 0.0f;
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::OnEnable() {
    if (playOnAwake_) Play();
}

void ParticleEffect::OnDisable() { Stop(); }

void ParticleEffect::OnUpdate() {
    if (!playing_) return;
    // The negated test catches NaN as well as zero and negative durations.
    if (!(duration_ > 0.0f)) {
        // Nothing to play; a looping effect of no length would spin forever.
        badDuration_.Report(
            this, [&] { return "The particle effect on '" + name() + "' has no positive duration; it stops at once"; });
        Stop();
        return;
    }
    time_ += Time::deltaTime();
    if (time_ < duration_) return;
    if (looping_) {
        // The overshoot carries into the next run, however many lengths it spans: 2.3 with a
        // duration of 1 gives 0.3.
        time_ = std::fmod(time_, duration_);
    } else {
        // Drops the overshoot, so time() reads exactly the duration after the end.
        time_ = duration_;
        Stop();
    }
}

}  // namespace engine
