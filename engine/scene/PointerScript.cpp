/*
 * Lays gestures out as steps on a frame timeline and feeds them to PointerInput for the coming
 * frame. Gesture calls append steps from the next free frame on and feed at once; AfterRemoval
 * then advances the count and feeds the following frame's steps. Steps are kept in frame order,
 * which lets Feed stop at the first one that lies ahead.
 */
#include "engine/scene/PointerScript.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/log/Log.h"
#include "engine/scene/PointerInput.h"
#include "engine/time/World.h"

namespace engine {

PointerScript& PointerScript::Of(World& world) {
    if (PointerScript* existing = world.GetSystem<PointerScript>()) return *existing;
    PointerInput& pointer = PointerInput::Of(world);
    return world.AddSystem<PointerScript>(pointer);
}

PointerScript::PointerScript(PointerInput& pointer) : pointer_(&pointer) { steps_.reserve(64); }

// After an idle stretch endFrame_ lies in the past, so the coming frame is used instead.
std::int64_t PointerScript::NextFreeFrame() const { return std::max(endFrame_, comingFrame_); }

void PointerScript::Add(std::int64_t frame, Kind kind, glm::vec2 position) {
    steps_.push_back({frame, kind, position});
    endFrame_ = std::max(endFrame_, frame + 1);
}

PointerScript& PointerScript::Tap(glm::vec2 at) {
    const std::int64_t frame = NextFreeFrame();
    Add(frame, Kind::Press, at);
    Add(frame, Kind::Release, at);
    Feed();
    return *this;
}

PointerScript& PointerScript::Drag(glm::vec2 from, glm::vec2 to, int moveFrames) {
    if (moveFrames < 0) {
        Log::Error("A pointer drag cannot take a negative number of frames; the drag is skipped");
        return *this;
    }
    const std::int64_t start = NextFreeFrame();
    Add(start, Kind::Press, from);
    for (int i = 1; i <= moveFrames; ++i) {
        // Four move frames from 0 to 100 give 25, 50, 75 and 100. With no move frames the loop is
        // skipped, so nothing is divided by zero.
        Add(start + i, Kind::Move, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
    }
    // A drag starting at frame 10 with 20 move frames moves in frames 11 to 30 and releases in 31.
    Add(start + moveFrames + 1, Kind::Release, to);
    Feed();
    return *this;
}

PointerScript& PointerScript::Press(glm::vec2 at) {
    Add(NextFreeFrame(), Kind::Press, at);
    Feed();
    return *this;
}

PointerScript& PointerScript::MoveTo(glm::vec2 at) {
    Add(NextFreeFrame(), Kind::Move, at);
    Feed();
    return *this;
}

PointerScript& PointerScript::Release(glm::vec2 at) {
    Add(NextFreeFrame(), Kind::Release, at);
    Feed();
    return *this;
}

PointerScript& PointerScript::Wait(int frames) {
    // No step is stored; pushing the end out is enough to delay the next gesture.
    if (frames > 0) endFrame_ = NextFreeFrame() + frames;
    return *this;
}

// A tap at frame 0 makes endFrame_ 1, so one frame is left until AfterRemoval raises comingFrame_
// to 1.
int PointerScript::framesLeft() const { return static_cast<int>(std::max<std::int64_t>(0, endFrame_ - comingFrame_)); }

void PointerScript::Clear() {
    steps_.clear();
    fed_ = 0;
    // Pulls the end back as well, so framesLeft() is 0 and the next gesture starts in the coming
    // frame.
    endFrame_ = comingFrame_;
}

void PointerScript::Feed() {
    while (fed_ < steps_.size() && steps_[fed_].frame <= comingFrame_) {
        const Step& step = steps_[fed_++];
        switch (step.kind) {
            case Kind::Press: pointer_->QueuePress(step.position); break;
            case Kind::Move: pointer_->QueueMove(step.position); break;
            case Kind::Release: pointer_->QueueRelease(step.position); break;
        }
    }
    // fed_ is an index into steps_, so the two are reset together.
    if (fed_ == steps_.size()) {
        steps_.clear();
        fed_ = 0;
    }
}

void PointerScript::AfterRemoval(World&) {
    // Counted before feeding, so that Feed compares steps with the frame now being prepared.
    ++comingFrame_;
    Feed();
}

}  // namespace engine
