/*
 * Reads the current world's clock afresh on each call and narrows its doubles to float, while the
 * clock itself keeps full precision. Only the timeScale setter changes anything, and it goes
 * through World::SetTimeScale, which raises negative scales to zero.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/time/World.h"

namespace engine {

namespace {
const Clock& Now() { return World::Current().clock(); }
}  // namespace

float Time::time() { return static_cast<float>(Now().time); }
float Time::timeSinceLevelLoad() { return static_cast<float>(Now().timeSinceLevelLoad()); }
float Time::deltaTime() {
    const Clock& clock = Now();
    // In a 0.05 s frame at scale 1, OnPhysicsStep reads 0.02 here and OnUpdate 0.05.
    return static_cast<float>(clock.inPhysicsStep ? Clock::FixedStep : clock.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(Now().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Clock::FixedStep); }
float Time::fixedTime() { return static_cast<float>(Now().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Now().realtimeSinceStartup); }
float Time::timeScale() { return static_cast<float>(Now().timeScale); }
void Time::timeScale(float value) { World::Current().SetTimeScale(value); }
int Time::frameCount() { return static_cast<int>(Now().frameCount); }

}  // namespace engine
