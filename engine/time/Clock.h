#pragma once

#include <cstdint>

namespace engine {

// The clocks of one world. Game time follows the time scale; real time does not.
struct Clock {
    static constexpr double FixedStep = 0.02;
    // A long stall (a breakpoint, a slow load) is taken as this much time at most.
    static constexpr double MaximumFrameTime = 1.0 / 3.0;

    double time = 0.0;                  // game time since start
    double sceneLoadTime = 0.0;         // game time at which the scene was loaded
    double deltaTime = 0.0;             // game time of this frame
    double unscaledDeltaTime = 0.0;     // real time of this frame
    double fixedTime = 0.0;             // game time of the latest physics step
    double realtimeSinceStartup = 0.0;  // real time since start
    double timeScale = 1.0;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsStepCount = 0;
    bool inPhysicsStep = false;

    double timeSinceLevelLoad() const { return time - sceneLoadTime; }
};

}  // namespace engine
