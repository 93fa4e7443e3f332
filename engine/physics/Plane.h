#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Ray;

// An infinite plane: the points p with dot(normal, p) + distance == 0. The normal is kept
// normalised, so distance is the signed distance of the world origin from the plane.
class Plane {
public:
    Plane() = default;
    // The plane with this normal through the given point.
    Plane(const glm::vec3& normal, const glm::vec3& point);
    Plane(const glm::vec3& normal, float distance);

    const glm::vec3& normal() const { return normal_; }
    float distance() const { return distance_; }

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const glm::vec3& point) const;
    glm::vec3 ClosestPointOnPlane(const glm::vec3& point) const;

    // True when the ray meets the plane in front of its origin; enter is then the distance along
    // the ray. A ray parallel to the plane gives false with enter 0; a ray pointing away gives
    // false with enter set to the (negative) distance behind the origin.
    bool Raycast(const Ray& ray, float& enter) const;

private:
    glm::vec3 normal_{0.0f, 1.0f, 0.0f};
    float distance_ = 0.0f;
};

}  // namespace engine
