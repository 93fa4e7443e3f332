#pragma once

#include "app/automation/PointerRecording.h"
#include "engine/time/WorldSystem.h"

namespace engine {
class PointerInput;
}

namespace crushlane {

// Watches the world's pointer at the start of every frame, after it has taken its queued events,
// and notes what this frame saw: a press, a move, a release, with their positions. Whatever moved
// the pointer (a window, a script) is recorded alike, and playing the notes back gives every frame
// the same pointer state.
class PointerRecorder final : public engine::WorldSystem {
public:
    // Adds the recorder after the world's pointer (which it adds if needed).
    static PointerRecorder& Add(engine::World& world);
    explicit PointerRecorder(engine::PointerInput& pointer);

    void BeginFrame(engine::World& world) override;
    const std::vector<PointerRecording::Event>& events() const { return events_; }
    // Every frame's length and time scale, or none when every frame was 1/60 s at scale 1.
    std::vector<PointerRecording::FrameTime> FrameTimes() const;

private:
    void Note(std::uint64_t frame, PointerRecording::Kind kind, glm::vec2 position);

    engine::PointerInput& pointer_;
    std::vector<PointerRecording::Event> events_;
    std::vector<PointerRecording::FrameTime> frameTimes_;
    bool fixedFrames_ = true;
    glm::vec2 lastPosition_{0.0f};
};

}  // namespace crushlane
