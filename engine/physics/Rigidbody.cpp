/*
 * Keeps a rigid body's settings and carries them, with velocities and pushes, to the Bullet body
 * of the collider that gives it its shape. Setters store their value first and then, if that
 * collider has a physics world, have the world apply it. Velocities live in the Bullet body while
 * one is simulated; otherwise the fields here hold them. Forces reach Bullet only through
 * DynamicBody(), and each push ends by waking the body, since Bullet does not move a sleeping one.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_TYPE(Rigidbody);

namespace {
constexpr float SmallestMass = 1e-7f;
}

ENGINE_DESCRIBE(Rigidbody, self, fields) {
    fields("mass", self.mass_);
    fields("drag", self.drag_);
    fields("angularDrag", self.angularDrag_);
    fields("useGravity", self.useGravity_);
    fields("isKinematic", self.isKinematic_);
}

// Of() adds the world's physics if it has none yet; OnDisable uses Find() instead, so that
// switching a body off never creates it. Both refresh the whole subtree because colliders on child
// objects may move with this body.
void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).RefreshSubtree(sceneObject()); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::Find(world())) physics->RefreshSubtree(sceneObject());
}

// Zero, negative, NaN and infinite masses all give SmallestMass, and smaller positive ones are
// raised to it, so dividing by the result is safe from zero. mass_ itself is left alone: mass()
// still returns what was set.
float Rigidbody::SimulatedMass() {
    if (mass_ > 0.0f && std::isfinite(mass_)) return std::max(mass_, SmallestMass);
    badMass_.Report(this, [&] {
        return "Rigidbody mass must be a positive number, not " + std::to_string(mass_) + "; simulating with " +
               std::to_string(SmallestMass);
    });
    return SmallestMass;
}

// Without a body collider in a physics world only the field changes. The same holds for the drag
// and gravity setters below.
void Rigidbody::mass(float value) {
    mass_ = value;
    if (Collider* collider = bodyCollider_.Get(); collider && collider->physicsWorld_) {
        collider->physicsWorld_->ApplyBodySettings(*this);
    }
}

void Rigidbody::drag(float value) {
    drag_ = value;
    if (Collider* collider = bodyCollider_.Get(); collider && collider->physicsWorld_) {
        collider->physicsWorld_->ApplyBodySettings(*this);
    }
}

void Rigidbody::angularDrag(float value) {
    angularDrag_ = value;
    if (Collider* collider = bodyCollider_.Get(); collider && collider->physicsWorld_) {
        collider->physicsWorld_->ApplyBodySettings(*this);
    }
}

void Rigidbody::useGravity(bool value) {
    useGravity_ = value;
    if (Collider* collider = bodyCollider_.Get(); collider && collider->physicsWorld_) {
        collider->physicsWorld_->ApplyBodySettings(*this);
    }
}

// This changes the kind of motion, so the collider is bound anew instead of only getting new
// settings. The velocities are cleared after that, so nothing the rebinding might leave in the
// fields survives.
void Rigidbody::isKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (Collider* collider = bodyCollider_.Get(); collider && collider->physicsWorld_) {
        collider->physicsWorld_->RefreshBinding(*collider);
    }
    // A body that stops being simulated keeps no velocity to resume with later.
    if (value) {
        velocity_ = glm::vec3(0.0f);
        angularVelocity_ = glm::vec3(0.0f);
    }
}

// Accepts kinematic bodies too, which lets the velocity getters report their motion; DynamicBody()
// below also demands dynamic motion and serves everything that pushes.
btRigidBody* Rigidbody::BoundBody() const {
    const Collider* collider = bodyCollider_.Get();
    return collider && collider->inSimulation_ ? collider->body_ : nullptr;
}

btRigidBody* Rigidbody::DynamicBody() const {
    const Collider* collider = bodyCollider_.Get();
    if (!collider || !collider->inSimulation_ || collider->motion_ != Collider::Motion::Dynamic) return nullptr;
    return collider->body_;
}

glm::vec3 Rigidbody::velocity() const {
    if (const btRigidBody* body = BoundBody()) return bullet::ToGlm(body->getLinearVelocity());
    return velocity_;
}

// With no dynamic body to take it, the value waits in velocity_, which the getter returns while no
// body is bound.
void Rigidbody::velocity(const glm::vec3& value) {
    if (isKinematic_) return;
    if (btRigidBody* body = DynamicBody()) {
        body->setLinearVelocity(bullet::ToBullet(value));
        body->activate(true);
    } else {
        velocity_ = value;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (const btRigidBody* body = BoundBody()) return bullet::ToGlm(body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::angularVelocity(const glm::vec3& value) {
    if (isKinematic_) return;
    if (btRigidBody* body = DynamicBody()) {
        body->setAngularVelocity(bullet::ToBullet(value));
        body->activate(true);
    } else {
        angularVelocity_ = value;
    }
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    // From the transform rather than from Bullet, so that a body placed by code and pushed in the
    // same frame is pushed from where it now stands.
    const Collider* collider = bodyCollider_.Get();
    if (!collider) return transform().position();
    const Transform& placed = collider->transform();
    // The centre is scaled before it is rotated, as it is given in the collider's local space:
    // centre (0, 1, 0) at scale 2, unrotated at (1, 0, 0), gives (1, 2, 0).
    return placed.position() + placed.rotation() * (collider->center() * placed.lossyScale());
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* body = DynamicBody();
    // Force and Acceleration are dropped here, as they need a step to act over.
    if (!body) {
        // Nothing simulates the body yet; keep what acts at once for when something does.
        if (mode == ForceMode::Impulse) velocity_ += force / SimulatedMass();
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    const btVector3 value = bullet::ToBullet(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(value); break;
        // Bullet takes a force, so the mass is multiplied in: an acceleration of 3 on a mass of 2
        // is a force of 6.
        case ForceMode::Acceleration: body->applyCentralForce(value * SimulatedMass()); break;
        case ForceMode::Impulse: body->applyCentralImpulse(value); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + value); break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* body = DynamicBody();
    if (!body) {
        // An angular impulse would need the inertia, which only the Bullet body has, so only a
        // direct velocity change can be kept.
        if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    const btVector3 value = bullet::ToBullet(torque);
    // Bullet stores the inverse world inertia; inverting it back gives the tensor that turns an
    // angular acceleration into a torque.
    const btMatrix3x3 inertia = body->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: body->applyTorque(value); break;
        case ForceMode::Acceleration: body->applyTorque(inertia * value); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(value); break;
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + value); break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* body = DynamicBody();
    if (!body) {
        // With nothing to turn, the position is ignored and AddForce keeps what it can.
        AddForce(force, mode);
        return;
    }
    const btVector3 value = bullet::ToBullet(force);
    // Bullet expects the offset from the centre of mass, not a world point.
    const btVector3 arm = bullet::ToBullet(position - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: body->applyForce(value, arm); break;
        case ForceMode::Acceleration: body->applyForce(value * SimulatedMass(), arm); break;
        case ForceMode::Impulse: body->applyImpulse(value, arm); break;
        // Scaled by the mass, the impulse changes the linear velocity by exactly the given value,
        // while the arm adds the spin.
        case ForceMode::VelocityChange: body->applyImpulse(value * SimulatedMass(), arm); break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    const glm::vec3 centre = worldCenterOfMass();
    const float distance = glm::length(centre - explosionPosition);
    float strength = 1.0f;
    // With radius 10 and distance 4 the strength is 0.6, so a force of 100 pushes with 60. A zero
    // or negative radius skips both falloff and cutoff.
    if (explosionRadius > 0.0f) {
        if (distance >= explosionRadius) return;
        strength = 1.0f - distance / explosionRadius;
    }
    // Only the direction uses the lowered centre; the falloff above keeps the true distance. A
    // body 3 to the side with a modifier of 4 gives (3, 4, 0), so it is pushed along (0.6, 0.8,
    // 0).
    const glm::vec3 away = centre - (explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // A body right at the centre is thrown upwards rather than nowhere.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * strength), mode);
}

// False for kinematic and unsimulated bodies as well, so false does not mean that the body is
// moving.
bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = DynamicBody();
    return body && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = DynamicBody()) body->activate(true);
}

}  // namespace engine
