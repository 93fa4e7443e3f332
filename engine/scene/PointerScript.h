#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/time/WorldSystem.h"

namespace engine {

class PointerInput;

// Plays pointer gestures frame by frame through the world's pointer, exactly as a player's finger
// would: tests, the simulator's scripted player and automation use it. Gestures run one after
// another; each is queued on the pointer for the frame it belongs to, so the frame after a call
// sees its first step.
//
//     auto& script = PointerScript::Of(world);
//     script.Tap({540, 300}).Wait(10).Drag({200, 800}, {700, 1200}, 20);
//     world.StepFrames(script.framesLeft());
class PointerScript final : public WorldSystem {
public:
    // Adds the world's pointer too, if it has none yet.
    static PointerScript& Of(World& world);
    explicit PointerScript(PointerInput& pointer);

    // Press and release in one frame.
    PointerScript& Tap(glm::vec2 at);
    // Press at `from`; then `moveFrames` frames moving in equal steps to `to`; then a frame that
    // releases at `to`. With no move frames the release follows the press one frame later.
    PointerScript& Drag(glm::vec2 from, glm::vec2 to, int moveFrames);
    PointerScript& Press(glm::vec2 at);
    PointerScript& MoveTo(glm::vec2 at);
    PointerScript& Release(glm::vec2 at);
    // Frames in which the script does nothing.
    PointerScript& Wait(int frames);

    // Frames still to run before the last queued step has been seen by a frame.
    int framesLeft() const;
    bool IsDone() const { return framesLeft() == 0; }
    // Drops every step not yet handed to the pointer.
    void Clear();

    void AfterRemoval(World& world) override;

private:
    enum class Kind : std::uint8_t { Press, Move, Release };
    struct Step {
        std::int64_t frame;
        Kind kind;
        glm::vec2 position;
    };

    // The frame at which the next gesture starts.
    std::int64_t NextFreeFrame() const;
    void Add(std::int64_t frame, Kind kind, glm::vec2 position);
    // Hands the pointer every step that belongs to the coming frame.
    void Feed();

    PointerInput* pointer_;  // a sibling system of the same world; systems live as long as it
    std::vector<Step> steps_;
    std::size_t fed_ = 0;
    std::int64_t comingFrame_ = 0;  // the frame the pointer's queue is being filled for
    std::int64_t endFrame_ = 0;     // one past the last frame any gesture uses
};

}  // namespace engine
