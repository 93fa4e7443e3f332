#pragma once

#include <cstddef>
#include <vector>

#include "app/automation/PointerRecording.h"
#include "engine/time/WorldSystem.h"

namespace engine {
class PointerInput;
}

namespace crushlane {

// Plays recorded pointer events back: at the end of each frame it queues on the world's pointer
// the events of the coming frame, so that frame sees what the recorded one saw.
class PointerReplayer final : public engine::WorldSystem {
public:
    static PointerReplayer& Add(engine::World& world, std::vector<PointerRecording::Event> events);
    PointerReplayer(engine::World& world, engine::PointerInput& pointer, std::vector<PointerRecording::Event> events);

    // Queues the first frame's events; called once before the first frame.
    void Begin() { Feed(); }
    void AfterRemoval(engine::World& world) override;
    bool IsDone() const { return next_ >= events_.size(); }

private:
    void Feed();

    engine::World& world_;
    engine::PointerInput& pointer_;
    std::vector<PointerRecording::Event> events_;
    std::size_t next_ = 0;
};

}  // namespace crushlane
