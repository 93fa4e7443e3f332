#pragma once

#include <utility>

namespace engine {

// Resumes in the next frame, after the per-frame updates.
struct NextFrame {};
// Resumes at the end of this frame, after rendering and before destroyed objects are removed.
struct EndOfFrame {};
// Resumes right after the next physics step.
struct NextPhysicsStep {};
// Resumes once this many seconds of game time (which follows the time scale) have passed.
struct Seconds {
    float seconds;
};
// Resumes once this many seconds of real time have passed, whatever the time scale.
struct RealSeconds {
    float seconds;
};

// A wait that the routine stepper asks once per frame whether to keep waiting.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() = 0;
    // Its routine was stopped while waiting on it: it will not be asked again. A pooled wait
    // takes itself back here.
    virtual void Abandoned() {}
};

// Resumes in the first frame in which the predicate holds.
template <class Predicate>
class Until final : public CustomWait {
public:
    explicit Until(Predicate predicate) : predicate_(std::move(predicate)) {}
    bool KeepWaiting() override { return !predicate_(); }

private:
    Predicate predicate_;
};

}  // namespace engine
