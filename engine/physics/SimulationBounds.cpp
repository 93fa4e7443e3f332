#include "engine/physics/SimulationBounds.h"

namespace engine {

bool SimulationBounds::Set(const glm::vec3& min, const glm::vec3& max) {
    // Written so that a NaN on either side is refused too.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z)) return false;
    min_ = min;
    max_ = max;
    bounded_ = true;
    return true;
}

void SimulationBounds::Reset() {
    bounded_ = false;
    min_ = glm::vec3(-Infinity);
    max_ = glm::vec3(Infinity);
}

}  // namespace engine
