#pragma once

namespace engine {

class World;

// A facility that takes part in the frame: physics, tweens, rendering. Each overrides the points
// it needs; the world calls them in the frame's order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    // Step 1: input for this frame.
    virtual void BeginFrame(World&) {}
    // Step 3, once per physics step: the simulation, then its contact callbacks.
    virtual void Simulate(World&, double /*fixedStep*/) {}
    virtual void DeliverContacts(World&) {}
    // Step 6: tweens and other per-frame animation, on game time.
    virtual void Advance(World&, double /*deltaTime*/) {}
    // Step 8.
    virtual void Render(World&) {}
    // Step 9, after removal: anything that must forget removed objects.
    virtual void AfterRemoval(World&) {}
};

}  // namespace engine
