#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/time/WorldSystem.h"

namespace engine {

// The single pointer of a world (a finger on the phone, the mouse on the desktop). Everything that
// moves the pointer goes through the Queue calls: the window, automation scripts and tests alike.
// Queued events are applied at the start of the next frame, so the whole frame sees one state.
//
// Positions are screen pixels with the origin at the bottom left and y up.
//
// A frame sees at most one press and one release, in that order, so that a press and a release
// queued for the same frame are both seen in it (a tap). Events that would break that order (a
// second tap, or a press right after a release) wait for the next frame, so no tap is ever lost.
class PointerInput final : public WorldSystem {
public:
    // The world's pointer, added on first use (the window, the simulator and test fixtures add it
    // while setting the world up).
    static PointerInput& Of(World& world);
    // The world's pointer if it has one.
    static PointerInput* Find(const World& world);

    void QueuePress(glm::vec2 position);
    void QueueMove(glm::vec2 position);
    void QueueRelease(glm::vec2 position);
    std::size_t queuedCount() const { return queue_.size(); }

    void BeginFrame(World& world) override;

    glm::vec2 position() const { return position_; }
    // The primary button is down (a finger touches the screen).
    bool held() const { return held_; }
    bool pressedThisFrame() const { return pressedThisFrame_; }
    bool releasedThisFrame() const { return releasedThisFrame_; }
    // Where this frame's press and release happened; meaningful only in that frame.
    glm::vec2 pressPosition() const { return pressPosition_; }
    glm::vec2 releasePosition() const { return releasePosition_; }

private:
    enum class Kind : std::uint8_t { Press, Move, Release };
    struct Queued {
        Kind kind;
        glm::vec2 position;
    };

    void Queue(Kind kind, glm::vec2 position);
    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const Queued& event);

    std::vector<Queued> queue_;
    glm::vec2 position_{0.0f};
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 releasePosition_{0.0f};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

}  // namespace engine
