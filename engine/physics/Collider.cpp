#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has already taken the collider out; this covers objects deleted
    // without a teardown, so that the simulation never keeps a pointer to freed memory.
    if (physicsWorld_) physicsWorld_->Unregister(*this, PhysicsWorld::Removal::Deleting);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (physicsWorld_) return attached_.Get();
    return PhysicsWorld::FindAttachedRigidbody(*this);
}

ENGINE_DESCRIBE(Collider, self, fields) {
    fields("center", self.center_);
    fields("isTrigger", self.isTrigger_);
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).Register(*this); }

void Collider::PropertiesChanged() {
    if (!physicsWorld_ || queuedForSync_) return;  // unregistered: it is synced when it registers
    queuedForSync_ = true;
    physicsWorld_->changedColliders_.push_back(this);
}

void Collider::OnDisable() {
    if (physicsWorld_) physicsWorld_->Unregister(*this, PhysicsWorld::Removal::Disabling);
}

}  // namespace engine
