/*
 * Looks up the hit object's transform and rigid body through the collider reference at call time,
 * or gives null without one.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

Transform* RaycastHit::transform() const {
    const Collider* hit = collider.Get();
    return hit ? &hit->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    const Collider* hit = collider.Get();
    return hit ? hit->attachedRigidbody() : nullptr;
}

}  // namespace engine
