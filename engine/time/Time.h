#pragma once

namespace engine {

// The current world's clocks, for game code that reads the time.
class Time {
public:
    static float time();
    static float timeSinceLevelLoad();
    // The frame's game time; inside a physics step, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void timeScale(float value);
    static int frameCount();
};

}  // namespace engine
