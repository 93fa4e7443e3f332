#pragma once

#include <glm/vec3.hpp>

namespace engine {

// One point of a contact, as the receiving side sees it.
struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};  // unit normal pointing from the other collider towards this one
    float separation = 0.0f; // distance between the surfaces; negative when they overlap
};

}  // namespace engine
