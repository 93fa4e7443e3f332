/*
 * Answers distance, projection and ray queries from one equation, dot(normal, p) + distance, with
 * a normal scaled to unit length on construction.
 */
#include "engine/physics/Plane.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/Ray.h"

namespace engine {

namespace {
glm::vec3 Normalised(const glm::vec3& value) {
    const float length = glm::length(value);
    return length > 1e-12f ? value / length : glm::vec3(0.0f);
}
}  // namespace

// distance_ reads normal_, so normal_ must stay declared first in the class.
Plane::Plane(const glm::vec3& normal, const glm::vec3& point)
    : normal_(Normalised(normal)), distance_(-glm::dot(normal_, point)) {}

Plane::Plane(const glm::vec3& normal, float distance) : normal_(Normalised(normal)), distance_(distance) {}

float Plane::GetDistanceToPoint(const glm::vec3& point) const { return glm::dot(normal_, point) + distance_; }

glm::vec3 Plane::ClosestPointOnPlane(const glm::vec3& point) const {
    return point - normal_ * GetDistanceToPoint(point);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction(), normal_);
    // With normal (0, 1, 0), distance -2 and an origin at height 5, height is -3; straight down,
    // along is -1 and enter 3.
    const float height = -glm::dot(ray.origin(), normal_) - distance_;
    if (std::abs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    enter = height / along;
    return enter > 0.0f;
}

}  // namespace engine
