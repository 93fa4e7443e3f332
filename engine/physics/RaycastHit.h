#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray cast met.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    // The transform of the object hit (the collider's own object), or null after a miss.
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
