#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/log/OnceReporter.h"
#include "engine/physics/ForceMode.h"

class btRigidBody;

namespace engine {

class Collider;

// Puts an object under the physics simulation. The first collider on the body's own object gives
// it its shape (and its centre of mass); colliders on child objects move with it and report its
// contacts. A kinematic body is not simulated: it follows its transform and pushes dynamic bodies
// out of its way. Disabled, the body lets its colliders fall back to static ones.
class Rigidbody : public Behaviour {
public:
    float mass() const { return mass_; }
    void mass(float value);
    // Slows the body down in proportion to its speed (per second); 0 for none.
    float drag() const { return drag_; }
    void drag(float value);
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void useGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool value);

    // A kinematic body reports the velocity of its transform's motion and ignores the setters.
    glm::vec3 velocity() const;
    void velocity(const glm::vec3& value);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void angularVelocity(const glm::vec3& value);
    // Where the body's shape is centred in the world.
    glm::vec3 worldCenterOfMass() const;

    // The forces act on a dynamic body only; a kinematic one ignores them. Continuous modes
    // (Force, Acceleration) act over the next physics step; Impulse and VelocityChange change the
    // velocity at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // The force acts at a world point, so it also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from an explosion: the strength falls off linearly from explosionForce at
    // the centre to zero at explosionRadius, beyond which the body is left alone (a radius of 0
    // reaches everywhere at full strength). The push points away from the centre lowered by
    // upwardsModifier, which lifts bodies as a ground blast does.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    ENGINE_FIELDS;
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    // The Bullet body that carries this body's dynamics, or null while it is kinematic or has no
    // collider to simulate.
    btRigidBody* DynamicBody() const;
    // The body collider's Bullet body whatever its motion, or null.
    btRigidBody* BoundBody() const;
    // Mass used by the simulation: never zero or negative (logged once).
    float SimulatedMass();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;

    // Runtime state: the collider that gives the body its shape, and the velocities kept while no
    // collider is there to carry them.
    Ref<Collider> bodyCollider_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    OnceReporter badMass_;
};

}  // namespace engine
