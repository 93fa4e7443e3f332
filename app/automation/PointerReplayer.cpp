/*
 * Feeds recorded events to the world's pointer one frame ahead. Begin fills the queue for the
 * first frame, and from then on AfterRemoval does so for the next; both go through Feed, which
 * moves `next_` along a list that must be in frame order.
 */
#include "app/automation/PointerReplayer.h"

#include "engine/scene/PointerInput.h"
#include "engine/time/World.h"

namespace crushlane {

PointerReplayer& PointerReplayer::Add(engine::World& world, std::vector<PointerRecording::Event> events) {
    engine::PointerInput& pointer = engine::PointerInput::Of(world);
    return world.AddSystem<PointerReplayer>(world, pointer, std::move(events));
}

PointerReplayer::PointerReplayer(engine::World& world, engine::PointerInput& pointer,
                                 std::vector<PointerRecording::Event> events)
    : world_(world), pointer_(pointer), events_(std::move(events)) {}

void PointerReplayer::AfterRemoval(engine::World&) { Feed(); }

void PointerReplayer::Feed() {
    const std::uint64_t coming = world_.clock().frameCount + 1;
    // With frameCount at 7, the events of frame 8 are queued. An event of an earlier frame passes
    // too, so it cannot hold up those behind it.
    while (next_ < events_.size() && events_[next_].frame <= coming) {
        const PointerRecording::Event& event = events_[next_++];
        switch (event.kind) {
            case PointerRecording::Kind::Press: pointer_.QueuePress(event.position); break;
            case PointerRecording::Kind::Move: pointer_.QueueMove(event.position); break;
            case PointerRecording::Kind::Release: pointer_.QueueRelease(event.position); break;
        }
    }
}

}  // namespace crushlane
