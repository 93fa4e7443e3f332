#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class btCollisionShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

// A shape on a scene object that ray casts hit and that touches other colliders. While enabled on
// an active object it takes part in the world's physics; disabled, it is taken out entirely.
//
// A collider moves with the nearest enabled rigid body on its own object or above it. The first
// collider on the rigid body's own object gives the body its shape; any other collider of the body
// follows its own transform. A collider without a rigid body is static: it may still be moved by
// its transform, and it is seen where it stands at the next physics step or ray cast.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // Offset of the shape from the object's origin, in the object's local space.
    const glm::vec3& center() const { return center_; }
    void center(const glm::vec3& value) {
        center_ = value;
        PropertiesChanged();
    }
    // A trigger reports overlaps (OnTriggerEnter) but pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value) {
        isTrigger_ = value;
        PropertiesChanged();
    }

    // The rigid body this collider moves with, or null.
    Rigidbody* attachedRigidbody() const;

    ENGINE_FIELDS;
    void OnEnable() final;
    void OnDisable() final;
    // Its pairs are made afresh for the new layer at the next sync, and fields written in place
    // (an inspector, a reload) are looked at there too.
    void OnLayerChanged() final { PropertiesChanged(); }
    void OnFieldsWritten() override { PropertiesChanged(); }

protected:
    Collider();  // out of line: the Bullet members are incomplete here

    // The shape at unit size; made when first needed and again when ShapeVariant changes.
    virtual std::unique_ptr<btCollisionShape> MakeShape() const = 0;
    // The shape's size in world units for the object's world scale (half extents, radii...).
    virtual glm::vec3 WorldExtents(const glm::vec3& lossyScale) const = 0;
    // Sizes a shape made by MakeShape to extents from WorldExtents, in place.
    virtual void FitShape(btCollisionShape& shape, const glm::vec3& extents) const = 0;
    // A change of this value needs a new shape rather than a resize (a capsule's axis).
    virtual int ShapeVariant() const { return 0; }
    // Setters of what the physics mirrors (size, centre, trigger...) call this, so that the next
    // sync looks at this collider even though its transform has not moved.
    void PropertiesChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

    // Apart from center_ and isTrigger_, this is the runtime link to the physics world. None of it
    // is described, so copies start unlinked. What a sync of a collider that only moved reads and
    // writes comes first, together, so that it spans as few cache lines as can be: thousands of
    // walkers and vehicles are synced each step.
    const Transform* syncedParent_ = nullptr;
    btRigidBody* body_ = nullptr;           // in the world's body slab while in the simulation
    Collider* nextOnTransform_ = nullptr;   // the next collider the world watches this transform for
    glm::vec3 center_{0.0f};
    Motion motion_ = Motion::Static;
    bool inSimulation_ = false;
    bool pulledWhileAwake_ = false;
    bool queuedForSync_ = false;            // on the world's list of changed colliders
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedScale_{1.0f};
    glm::vec3 syncedCenter_{0.0f};

    bool isTrigger_ = false;
    PhysicsWorld* physicsWorld_ = nullptr;  // the world this collider is registered with
    std::unique_ptr<btCollisionShape> shape_;
    Ref<Rigidbody> attached_;
    int attachedId_ = 0;                    // instance id of attached_, 0 for none
    int assemblyId_ = 0;                    // instance id of the outermost rigid body at or above attached_
    int shapeVariant_ = 0;
    bool syncedTrigger_ = false;
    int syncedLayer_ = 0;                   // the layer its broad-phase proxy was filtered with
    int depth_ = 0;                         // hierarchy depth, so that parents are written first
    std::size_t index_ = 0;                 // slot in the world's collider list
    glm::vec3 fittedExtents_{-1.0f};
    glm::vec3 preStepVelocity_{0.0f};
};

}  // namespace engine
