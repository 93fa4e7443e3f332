/*
 * Turns radius, height and direction into a Bullet capsule: MakeShape gives a unit shape,
 * WorldExtents packs the radius into x and half the cylinder's length into y, and FitShape applies
 * them as local scaling. All three take the axis from ShapeVariant, so they still agree when
 * direction_ is out of range.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"

namespace engine {

ENGINE_REGISTER_TYPE(CapsuleCollider);

namespace {
constexpr float SmallestExtent = 1e-4f;
}

ENGINE_DESCRIBE(CapsuleCollider, self, fields) {
    self.Collider::Describe(fields);
    fields("radius", self.radius_);
    fields("height", self.height_);
    fields("direction", self.direction_);
}

int CapsuleCollider::ShapeVariant() const {
    if (direction_ >= 0 && direction_ <= 2) return direction_;
    badDirection_.Report(this, [&] {
        return "CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(direction_) +
               "; using y";
    });
    return 1;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape() const {
    // A unit capsule (radius 1, cylinder half height 1); FitShape scales it to size.
    switch (ShapeVariant()) {
        case 0: return std::make_unique<btCapsuleShapeX>(1.0f, 2.0f);
        case 2: return std::make_unique<btCapsuleShapeZ>(1.0f, 2.0f);
        default: return std::make_unique<btCapsuleShape>(1.0f, 2.0f);
    }
}

glm::vec3 CapsuleCollider::WorldExtents(const glm::vec3& lossyScale) const {
    const int axis = ShapeVariant();
    const glm::vec3 scale = glm::abs(lossyScale);
    // The caps stay round, so the larger radial scale wins: for axis 1 and scale (2, 1, 3) this is
    // max(3, 2) = 3.
    const float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::max(std::abs(radius_) * radialScale, SmallestExtent);
    // Half the full height less one cap: height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5. A
    // height below twice the radius would go negative, so the floor leaves a sliver of cylinder.
    const float halfCylinder = std::max(std::abs(height_) * scale[axis] * 0.5f - radius, SmallestExtent);
    return {radius, halfCylinder, 0.0f};
}

void CapsuleCollider::FitShape(btCollisionShape& shape, const glm::vec3& extents) const {
    // btCapsuleShape scales its unit dimensions axis by axis: the radius along the two radial
    // axes, the cylinder's half height along its own.
    const int axis = ShapeVariant();
    btVector3 scaling(extents.x, extents.x, extents.x);
    scaling[axis] = extents.y;
    shape.setLocalScaling(scaling);
}

}  // namespace engine
