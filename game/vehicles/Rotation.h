#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// Spins a vehicle's wheels while it runs down a lane.
class Rotation : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> _wheels;
    // Degrees per physics step: the wheels turn with the simulation, not with the frame rate.
    float _speed = 0.0f;
    // True turns about +x, false about -x.
    bool _turnRight = true;

    void OnPhysicsStep() override;
    ENGINE_FIELDS;
};

}  // namespace game
