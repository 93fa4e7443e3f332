#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <glm/common.hpp>

#include "engine/core/TypeOf.h"
#include "engine/physics/BulletMath.h"

namespace engine {

ENGINE_REGISTER_TYPE(BoxCollider);

namespace {
// Bullet keeps a thin collision margin inside the box; small boxes get a thinner one so that
// the margin never eats the whole shape.
constexpr float DefaultMargin = 0.04f;
constexpr float SmallestExtent = 1e-4f;
}  // namespace

ENGINE_DESCRIBE(BoxCollider, self, fields) {
    self.Collider::Describe(fields);
    fields("size", self.size_);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() const {
    return std::make_unique<btBoxShape>(btVector3(1.0f, 1.0f, 1.0f));
}

glm::vec3 BoxCollider::WorldExtents(const glm::vec3& lossyScale) const {
    return glm::max(glm::abs(size_ * lossyScale) * 0.5f, glm::vec3(SmallestExtent));
}

void BoxCollider::FitShape(btCollisionShape& shape, const glm::vec3& extents) const {
    auto& box = static_cast<btBoxShape&>(shape);
    const float smallest = std::min({extents.x, extents.y, extents.z});
    // The margin first: btBoxShape keeps the outer size while the margin changes, then scaling
    // sets the outer half extents (the unit box scaled by the extents).
    box.setMargin(std::min(DefaultMargin, smallest * 0.5f));
    box.setLocalScaling(bullet::ToBullet(extents));
}

}  // namespace engine
