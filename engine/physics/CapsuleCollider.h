#pragma once

#include "engine/core/Fields.h"
#include "engine/log/OnceReporter.h"
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around the collider's centre: a cylinder with round caps along one local axis
// (direction 0 = x, 1 = y, 2 = z). height is the full length, caps included; a height below twice
// the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void radius(float value) {
        radius_ = value;
        PropertiesChanged();
    }
    float height() const { return height_; }
    void height(float value) {
        height_ = value;
        PropertiesChanged();
    }
    int direction() const { return direction_; }
    void direction(int value) {
        direction_ = value;
        PropertiesChanged();
    }

    ENGINE_FIELDS;

private:
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    glm::vec3 WorldExtents(const glm::vec3& lossyScale) const override;
    void FitShape(btCollisionShape& shape, const glm::vec3& extents) const override;
    int ShapeVariant() const override;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    mutable OnceReporter badDirection_;
};

}  // namespace engine
