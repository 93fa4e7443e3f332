#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/log/OnceReporter.h"

namespace engine {

// A particle effect's playback state; the renderer draws the particles from it. An effect plays
// for its main duration on game time; a looping one starts over at the end of each duration, any
// other stops there. With playOnAwake it starts each time it is enabled, so switching its object
// off and on again restarts it.
class ParticleEffect final : public Behaviour {
public:
    // The main duration in seconds.
    float duration() const { return duration_; }
    void duration(float seconds) { duration_ = seconds; }
    bool looping() const { return looping_; }
    void looping(bool value) { looping_ = value; }
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool value) { playOnAwake_ = value; }
    const Color& startColor() const { return startColor_; }
    void startColor(const Color& value) { startColor_ = value; }

    // Starts from the beginning, also when already playing.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the current run.
    float time() const { return time_; }

    ENGINE_FIELDS;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    float duration_ = 1.0f;
    bool looping_ = false;
    bool playOnAwake_ = true;
    Color startColor_ = Color::White();

    bool playing_ = false;
    float time_ = 0.0f;
    OnceReporter badDuration_;
};

}  // namespace engine
