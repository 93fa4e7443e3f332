#pragma once

#include <glm/vec3.hpp>

namespace engine {

// A half-line from an origin along a direction. The direction is kept normalised, so distances
// along the ray are world units; a zero direction stays zero and such a ray hits nothing.
class Ray {
public:
    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& direction);

    const glm::vec3& origin() const { return origin_; }
    void origin(const glm::vec3& value) { origin_ = value; }
    const glm::vec3& direction() const { return direction_; }
    void direction(const glm::vec3& value);

    glm::vec3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    glm::vec3 origin_{0.0f};
    glm::vec3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
