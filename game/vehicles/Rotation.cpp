#include "game/vehicles/Rotation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(Rotation);

void Rotation::OnPhysicsStep() {
    const float degrees = _turnRight ? _speed : -_speed;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
    for (const engine::Ref<engine::Transform>& wheel : _wheels) {
        // About the wheel's own x axis: the turn is applied in its local frame.
        if (engine::Transform* spun = wheel.Get()) spun->localRotation(spun->localRotation() * turn);
    }
}

ENGINE_DESCRIBE(Rotation, self, fields) {
    fields("_wheels", self._wheels)("_speed", self._speed)("_turnRight", self._turnRight);
}

}  // namespace game
