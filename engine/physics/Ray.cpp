/*
 * Scales ray directions to unit length in one setter, which the constructor shares; near-zero
 * directions become zero.
 */
#include "engine/physics/Ray.h"

#include <glm/geometric.hpp>

namespace engine {

Ray::Ray(const glm::vec3& origin, const glm::vec3& direction) : origin_(origin) { this->direction(direction); }

void Ray::direction(const glm::vec3& value) {
    const float length = glm::length(value);
    direction_ = length > 1e-12f ? value / length : glm::vec3(0.0f);
}

}  // namespace engine
