/*
 * Sizes a Bullet sphere from the radius and the object's scale: a unit sphere is made once and
 * given its real radius afterwards.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(SphereCollider);

ENGINE_DESCRIBE(SphereCollider, self, fields) {
    self.Collider::Describe(fields);
    fields("radius", self.radius_);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape() const { return std::make_unique<btSphereShape>(1.0f); }

glm::vec3 SphereCollider::WorldExtents(const glm::vec3& lossyScale) const {
    const float scale = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    // Signs drop out and the floor keeps the radius above zero: 0.5 at scale (1, -3, 2) gives 1.5.
    return glm::vec3(std::max(std::abs(radius_) * scale, 1e-4f));
}

void SphereCollider::FitShape(btCollisionShape& shape, const glm::vec3& extents) const {
    static_cast<btSphereShape&>(shape).setUnscaledRadius(extents.x);
}

}  // namespace engine
