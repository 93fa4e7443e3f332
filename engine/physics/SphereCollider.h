#pragma once

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the collider's centre. Under a non-uniform scale the largest axis scale sizes it.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void radius(float value) {
        radius_ = value;
        PropertiesChanged();
    }

    ENGINE_FIELDS;

private:
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    glm::vec3 WorldExtents(const glm::vec3& lossyScale) const override;
    void FitShape(btCollisionShape& shape, const glm::vec3& extents) const override;

    float radius_ = 0.5f;
};

}  // namespace engine
