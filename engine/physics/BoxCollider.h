#pragma once

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size (full edge lengths, local space) around the collider's centre.
class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void size(const glm::vec3& value) {
        size_ = value;
        PropertiesChanged();
    }

    ENGINE_FIELDS;

private:
    std::unique_ptr<btCollisionShape> MakeShape() const override;
    glm::vec3 WorldExtents(const glm::vec3& lossyScale) const override;
    void FitShape(btCollisionShape& shape, const glm::vec3& extents) const override;

    glm::vec3 size_{1.0f};
};

}  // namespace engine
