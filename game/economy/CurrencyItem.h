#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/scene/Camera.h"

namespace game {

// A flying coin of the interface: it pops up where something was earned, hops sideways, flies to
// the coin counter and only then pays. It removes its own object when it has arrived.
class CurrencyItem : public engine::Behaviour {
public:
    static constexpr float JumpPower = 50.0f;
    static constexpr float JumpSeconds = 0.2f;
    static constexpr float PauseSeconds = 0.2f;
    static constexpr float FlightSeconds = 0.5f;

    // The sideways hop, in screen units.
    float _jumpDistance = 60.0f;

    // Flies from the screen point of `_worldPos` to `totalCoinPos` and calls back on arrival.
    void StartAnimation(const glm::vec3& _worldPos, const glm::vec3& totalCoinPos,
                        std::function<void()> OnAnimationCompleted = {});

    ENGINE_FIELDS;

private:
    engine::Ref<engine::Camera> _cam;
    // Where the flight ends and what to call there, kept on the coin so that the steps of its flight
    // capture only the coin (small enough to allocate nothing).
    glm::vec3 flightEnd_{0.0f};
    std::function<void()> onArrived_;
};

}  // namespace game
