#include "app/automation/PointerRecorder.h"

#include "engine/scene/PointerInput.h"
#include "engine/time/World.h"

namespace crushlane {

namespace {
// Room for a long session's events before the list has to grow.
constexpr std::size_t ReservedEvents = 16 * 1024;
// An hour of play at 60 frames a second.
constexpr std::size_t ReservedFrames = 60 * 60 * 60;
}  // namespace

PointerRecorder& PointerRecorder::Add(engine::World& world) {
    engine::PointerInput& pointer = engine::PointerInput::Of(world);
    return world.AddSystem<PointerRecorder>(pointer);
}

PointerRecorder::PointerRecorder(engine::PointerInput& pointer) : pointer_(pointer), lastPosition_(pointer.position()) {
    events_.reserve(ReservedEvents);
    frameTimes_.reserve(ReservedFrames);
}

std::vector<PointerRecording::FrameTime> PointerRecorder::FrameTimes() const {
    return fixedFrames_ ? std::vector<PointerRecording::FrameTime>{} : frameTimes_;
}

void PointerRecorder::Note(std::uint64_t frame, PointerRecording::Kind kind, glm::vec2 position) {
    events_.push_back({frame, kind, position});
}

void PointerRecorder::BeginFrame(engine::World& world) {
    const engine::Clock& clock = world.clock();
    const std::uint64_t frame = clock.frameCount;
    const PointerRecording::FrameTime time{clock.unscaledDeltaTime, clock.timeScale};
    fixedFrames_ = fixedFrames_ && time == PointerRecording::FrameTime{};
    frameTimes_.push_back(time);
    const glm::vec2 position = pointer_.position();
    glm::vec2 seen = lastPosition_;
    if (pointer_.pressedThisFrame()) {
        Note(frame, PointerRecording::Kind::Press, pointer_.pressPosition());
        seen = pointer_.pressPosition();
    }
    // A release leaves the pointer where it happened; otherwise the latest move is what counts.
    if (pointer_.releasedThisFrame()) {
        Note(frame, PointerRecording::Kind::Release, pointer_.releasePosition());
    } else if (position != seen) {
        Note(frame, PointerRecording::Kind::Move, position);
    }
    lastPosition_ = position;
}

}  // namespace crushlane
