/*
 * Buffers pointer events and replays them at the start of a frame. The Queue calls append to
 * queue_; BeginFrame clears the per-frame flags, then applies events from the front until Apply
 * refuses one. That event and those behind it stay queued in order.
 */
#include "engine/scene/PointerInput.h"

#include "engine/time/World.h"

namespace engine {

namespace {
constexpr std::size_t QueueCapacity = 64;
}

PointerInput& PointerInput::Of(World& world) {
    if (PointerInput* existing = world.GetSystem<PointerInput>()) return *existing;
    PointerInput& added = world.AddSystem<PointerInput>();
    // Space for the usual load up front; the queue still grows beyond it.
    added.queue_.reserve(QueueCapacity);
    return added;
}

PointerInput* PointerInput::Find(const World& world) { return world.GetSystem<PointerInput>(); }

void PointerInput::QueuePress(glm::vec2 position) { Queue(Kind::Press, position); }
void PointerInput::QueueMove(glm::vec2 position) { Queue(Kind::Move, position); }
void PointerInput::QueueRelease(glm::vec2 position) { Queue(Kind::Release, position); }

void PointerInput::Queue(Kind kind, glm::vec2 position) {
    // A window reports many moves between two frames; only the latest one matters.
    if (kind == Kind::Move && !queue_.empty() && queue_.back().kind == Kind::Move) {
        // Only a move at the very back is replaced, so no move ever crosses a press or release.
        queue_.back().position = position;
        return;
    }
    queue_.push_back({kind, position});
}

bool PointerInput::Apply(const Queued& event) {
    switch (event.kind) {
        case Kind::Move:
            position_ = event.position;
            return true;
        case Kind::Press:
            // Two taps queued together split here: the first press and release go into this frame,
            // the second press waits for the next.
            if (pressedThisFrame_ || releasedThisFrame_) return false;
            position_ = event.position;
            // A second press without a release (a lost window event) is only a move.
            if (held_) return true;
            held_ = true;
            pressedThisFrame_ = true;
            pressPosition_ = event.position;
            return true;
        case Kind::Release:
            if (releasedThisFrame_) return false;
            position_ = event.position;
            // A release without a press only moves the pointer and raises no flag.
            if (!held_) return true;
            held_ = false;
            releasedThisFrame_ = true;
            releasePosition_ = event.position;
            return true;
    }
    return true;
}

void PointerInput::BeginFrame(World&) {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    std::size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    // A refused event is now first in line, and the next frame's cleared flags let it through.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

}  // namespace engine
