#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "engine/core/LayerCollisions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/GuardedCall.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SimulationBounds.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/World.h"

namespace engine {

namespace {

constexpr std::size_t ReservedColliders = 1024;
constexpr std::size_t ReservedPairs = 1024;
const btVector3 Zero(0.0f, 0.0f, 0.0f);

Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* parent = transform.parent(); parent; parent = parent->parent()) ++depth;
    return depth;
}

// A collider whose OnDisable is on its way: it is disabled, its object inactive, or it is being
// torn down. Rebinding it would only put it into the simulation to take it out again.
bool IsLeaving(const Collider& collider) {
    return !collider.enabled() || collider.IsDestroyed() || !collider.sceneObject().activeInHierarchy();
}

// Drag per second as Bullet's damping: the fraction of velocity lost per second.
float DampingOf(float drag) { return drag > 0.0f && std::isfinite(drag) ? 1.0f - std::exp(-drag) : 0.0f; }

glm::vec3 Normalised(const glm::vec3& value) {
    const float length = glm::length(value);
    return length > 1e-12f ? value / length : glm::vec3(0.0f);
}

bool LayerAccepts(const btBroadphaseProxy* proxy, LayerMask mask) {
    const Collider* collider = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return collider && mask.Contains(collider->sceneObject().layer());
}

// Usable ray length, or false for a ray that can hit nothing.
bool RayLength(const Ray& ray, float maxDistance, float& length) {
    if (!(maxDistance > 0.0f) || ray.direction() == glm::vec3(0.0f)) return false;
    length = std::min(maxDistance, PhysicsWorld::MaximumRayLength);
    return true;
}

class MaskedClosestRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    MaskedClosestRay(const btVector3& from, const btVector3& to, LayerMask mask)
        : ClosestRayResultCallback(from, to), mask_(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return LayerAccepts(proxy, mask_); }

private:
    LayerMask mask_;
};

class MaskedAllRays final : public btCollisionWorld::RayResultCallback {
public:
    MaskedAllRays(const btVector3& from, const btVector3& to, float length, LayerMask mask, std::vector<RaycastHit>& hits)
        : from_(from), to_(to), length_(length), mask_(mask), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return LayerAccepts(proxy, mask_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_collisionObject = result.m_collisionObject;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = bullet::ToGlm(from_.lerp(to_, result.m_hitFraction));
        hit.normal = Normalised(bullet::ToGlm(normal));
        hit.distance = result.m_hitFraction * length_;
        hit.collider = ColliderOf(result.m_collisionObject);
        hits_.push_back(hit);
        return m_closestHitFraction;  // keep the whole length open, so that every hit is seen
    }

private:
    btVector3 from_;
    btVector3 to_;
    float length_;
    LayerMask mask_;
    std::vector<RaycastHit>& hits_;
};

// Every enabled behaviour on the receiving collider's object, then on its rigid body's object.
template <class Notify>
void NotifyReceivers(const Collider& receiver, const Notify& notify) {
    const auto notifyObject = [&notify](const SceneObject& object) {
        const auto& components = object.components();
        // By index: a handler may add components.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Behaviour* behaviour = components[i]->AsBehaviour();
            if (behaviour && behaviour->isActiveAndEnabled() && !behaviour->IsDestroyed()) {
                GuardedCall(behaviour, [&notify, behaviour] { notify(*behaviour); });
            }
        }
    };
    const SceneObject& own = receiver.sceneObject();
    notifyObject(own);
    const Rigidbody* body = receiver.attachedRigidbody();
    if (body && &body->sceneObject() != &own) notifyObject(body->sceneObject());
}

}  // namespace

// Decides which overlapping proxies become pairs: none between colliders without rigid bodies
// (they could never report anything), none between the colliders of one body, and none between a
// kinematic body and a solid static collider: neither moves the other, so such a touch could only
// ever be reported, and nothing in the game listens for it (zombies and vehicles crossing the
// ground). Triggers keep all their pairs, so the base and the walls still see who enters. Nor
// between two kinematic bodies of one assembly (a zombie and the bones of its rig, under its body):
// they move as one and would only ever report touching themselves.
//
// The broad phase asks for every overlap it finds, each step, for every body that moved: the
// kinds of body are told apart by the groups and masks on the proxies, which it has at hand, and
// only pairs that pass those look at the bodies' ids.
class PhysicsWorld::PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return ShouldPair(*proxy0, *proxy1);
    }
};

int PhysicsWorld::PairGroupOf(Motion motion, bool trigger) {
    switch (motion) {
        case Motion::Static: return trigger ? StaticTrigger : StaticSolid;
        case Motion::Kinematic: return trigger ? KinematicTrigger : KinematicSolid;
        case Motion::Dynamic: break;
    }
    return DynamicBody;
}

int PhysicsWorld::PairMaskOf(int group) {
    constexpr int Kinematic = KinematicSolid | KinematicTrigger;
    constexpr int Everything = StaticSolid | StaticTrigger | Kinematic | DynamicBody;
    switch (group) {
        case StaticSolid: return KinematicTrigger | DynamicBody;
        case StaticTrigger: return Kinematic | DynamicBody;
        case KinematicSolid: return StaticTrigger | Kinematic | DynamicBody;
        default: return Everything;
    }
}

bool PhysicsWorld::ShouldPair(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    if ((a.m_collisionFilterGroup & b.m_collisionFilterMask) == 0 || (b.m_collisionFilterGroup & a.m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* first = static_cast<const btCollisionObject*>(a.m_clientObject);
    const auto* second = static_cast<const btCollisionObject*>(b.m_clientObject);
    if (!first || !second) return false;
    // The groups leave no pair of two static colliders, so one of the two has a rigid body.
    if (first->getUserIndex() == second->getUserIndex()) return false;
    constexpr int Kinematic = KinematicSolid | KinematicTrigger;
    const bool bothKinematic = (a.m_collisionFilterGroup & Kinematic) != 0 && (b.m_collisionFilterGroup & Kinematic) != 0;
    if (bothKinematic && first->getUserIndex2() == second->getUserIndex2()) return false;
    return LayerCollisions::Collide(LayerOfGroup(a.m_collisionFilterGroup), LayerOfGroup(b.m_collisionFilterGroup));
}

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      pairFilter_(std::make_unique<PairFilter>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())) {
    dynamics_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    dynamics_->getSolverInfo().m_numIterations = SolverIterations;
    // Contact points then live within Bullet's fixed breaking distance (0.02) for every size of
    // shape, instead of one scaled with the shapes; that distance is our contact offset.
    dispatcher_->setDispatcherFlags(dispatcher_->getDispatcherFlags() &
                                    ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    // Static colliders sleep; the ones that move get their bounds updated when they are synced.
    dynamics_->setForceUpdateAllAabbs(false);
    // Bullet keeps the delay process-wide; every world wants the same.
    gDeactivationTime = SleepDelay;
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    matrixVersion_ = LayerCollisions::version();
    colliders_.reserve(ReservedColliders);
    movedTransforms_.reserve(ReservedColliders);
    changedColliders_.reserve(ReservedColliders);
    dynamic_.reserve(ReservedColliders);
    newTouches_.reserve(ReservedPairs);
    starts_.reserve(ReservedPairs);
    forgotten_.reserve(ReservedColliders);
    subtreeScratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally leave before their world goes; any left are cut loose, not deleted.
    for (Collider* collider : colliders_) {
        collider->transform().Unwatch();
        collider->nextOnTransform_ = nullptr;
        collider->queuedForSync_ = false;
        if (collider->inSimulation_) {
            dynamics_->removeRigidBody(collider->body_);
            bodies_.Release(*collider->body_);
            collider->body_ = nullptr;
        }
        collider->inSimulation_ = false;
        collider->physicsWorld_ = nullptr;
        collider->attached_ = nullptr;
        collider->attachedId_ = 0;
        collider->assemblyId_ = 0;
    }
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* existing = world.GetSystem<PhysicsWorld>()) return *existing;
    return world.AddSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find(const World& world) { return world.GetSystem<PhysicsWorld>(); }

Rigidbody* PhysicsWorld::FindAttachedRigidbody(const Collider& collider) {
    for (const Transform* transform = &collider.transform(); transform; transform = transform->parent()) {
        Rigidbody* body = transform->sceneObject().GetComponent<Rigidbody>();
        if (body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

glm::vec3 PhysicsWorld::gravity() const { return bullet::ToGlm(dynamics_->getGravity()); }

void PhysicsWorld::gravity(const glm::vec3& value) {
    dynamics_->setGravity(bullet::ToBullet(value));
    // Bullet hands gravity to bodies as they are added; the ones already there are told here.
    for (Collider* collider : dynamic_) {
        const Rigidbody* body = collider->attached_.Get();
        if (body && body->useGravity_) collider->body_->setGravity(bullet::ToBullet(value));
        collider->body_->activate(true);
    }
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    if (collider.physicsWorld_) return;
    collider.physicsWorld_ = this;
    collider.index_ = colliders_.size();
    colliders_.push_back(&collider);
    // Room for a body for every registered collider: the slab grows only when there are more
    // colliders in play than ever before (as the collider list does), never when a body is made.
    bodies_.Reserve(colliders_.size());
    collider.syncedParent_ = collider.transform().parent();
    collider.depth_ = DepthOf(collider.transform());
    Watch(collider);
    EnsureShape(collider);
    Sync(collider, collider.transform(), SyncFor::Query, true);
    RefreshBinding(collider);
    // A collider listed before the current body collider on a body's object takes the body over.
    const Rigidbody* body = collider.attached_.Get();
    if (body && &body->sceneObject() == &collider.sceneObject()) RefreshObjectColliders(collider.sceneObject());
}

void PhysicsWorld::Unregister(Collider& collider, Removal removal) {
    if (collider.physicsWorld_ != this) return;
    Rigidbody* body = collider.attached_.Get();
    const bool carriedBody = body && body->bodyCollider_.Get() == &collider;
    Unbind(collider);

    Collider* last = colliders_.back();
    colliders_[collider.index_] = last;
    last->index_ = collider.index_;
    colliders_.pop_back();
    StopWatching(collider, removal);
    collider.physicsWorld_ = nullptr;
    ForgetPairsOf(collider.GetInstanceID());

    // Another collider on the body's object takes over its shape. Not while deleting: the
    // object's other components may already be gone.
    if (removal == Removal::Disabling && carriedBody && body->isActiveAndEnabled()) {
        RefreshObjectColliders(body->sceneObject());
    }
}

void PhysicsWorld::RefreshSubtree(const SceneObject& root) {
    subtreeScratch_.clear();
    root.GetComponentsInChildren<Collider>(subtreeScratch_, true);
    for (std::size_t i = 0; i < subtreeScratch_.size(); ++i) {
        Collider& collider = *subtreeScratch_[i];
        if (collider.physicsWorld_ != this) continue;
        if (IsLeaving(collider)) {
            Unregister(collider, Removal::Disabling);
        } else {
            RefreshBinding(collider);
        }
    }
}

void PhysicsWorld::RefreshObjectColliders(const SceneObject& object) {
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* collider = dynamic_cast<Collider*>(components[i].get());
        if (collider && collider->physicsWorld_ == this && !IsLeaving(*collider)) RefreshBinding(*collider);
    }
}

void PhysicsWorld::RefreshBinding(Collider& collider) {
    if (collider.physicsWorld_ != this) return;
    const Binding wanted = DesiredBinding(collider);
    if (Matches(collider, wanted)) return;
    Unbind(collider);
    Bind(collider, wanted);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& body) {
    Collider* collider = body.bodyCollider_.Get();
    if (collider && collider->physicsWorld_ == this && collider->inSimulation_ && collider->motion_ == Motion::Dynamic) {
        ApplyMass(*collider, body);
    }
}

const Collider* PhysicsWorld::BodyColliderOf(const Rigidbody& body) const {
    // The first registered collider on the body's own object, in component order.
    const auto& components = body.sceneObject().components();
    for (const auto& component : components) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (collider && collider->physicsWorld_ == this && !IsLeaving(*collider)) return collider;
    }
    return nullptr;
}

PhysicsWorld::Binding PhysicsWorld::DesiredBinding(const Collider& collider) const {
    Rigidbody* body = FindAttachedRigidbody(collider);
    if (!body) return {};
    const int assemblyId = OutermostRigidbodyId(*body);
    if (&body->sceneObject() == &collider.sceneObject() && BodyColliderOf(*body) == &collider) {
        return {body, body->isKinematic_ ? Motion::Kinematic : Motion::Dynamic, true, assemblyId};
    }
    return {body, Motion::Kinematic, false, assemblyId};
}

int PhysicsWorld::OutermostRigidbodyId(const Rigidbody& body) {
    int outermost = body.GetInstanceID();
    for (const Transform* transform = body.transform().parent(); transform; transform = transform->parent()) {
        const Rigidbody* above = transform->sceneObject().GetComponent<Rigidbody>();
        if (above && above->isActiveAndEnabled()) outermost = above->GetInstanceID();
    }
    return outermost;
}

bool PhysicsWorld::Matches(const Collider& collider, const Binding& binding) const {
    if (!collider.inSimulation_ || collider.attached_.Get() != binding.body || collider.motion_ != binding.motion) return false;
    if (collider.assemblyId_ != binding.assemblyId) return false;
    const bool carries = binding.body && binding.body->bodyCollider_.Get() == &collider;
    return carries == binding.carriesBody;
}

void PhysicsWorld::Bind(Collider& collider, const Binding& binding) {
    collider.attached_ = binding.body;
    collider.attachedId_ = binding.body ? binding.body->GetInstanceID() : 0;
    collider.assemblyId_ = binding.assemblyId;
    collider.motion_ = binding.motion;
    collider.PropertiesChanged();  // synced again in its new role at the next look
    if (binding.carriesBody) binding.body->bodyCollider_ = &collider;
    // A body of its own while in the simulation, made afresh in the slab and set up below.
    collider.body_ = &bodies_.Make(*collider.shape_);
    collider.body_->setUserPointer(&collider);
    collider.body_->setUserIndex3(collider.GetInstanceID());
    ConfigureBody(collider);
    AddToSimulation(collider);
    collider.inSimulation_ = true;
    if (binding.motion == Motion::Dynamic) InsertDynamic(collider);
}

void PhysicsWorld::AddToSimulation(Collider& collider) {
    btRigidBody& body = *collider.body_;
    // What PairFilter reads: the kind of body and its layer in the proxy's group, the kinds it
    // pairs with in the mask, the ids on the body.
    body.setUserIndex(collider.attachedId_);
    body.setUserIndex2(collider.assemblyId_);
    collider.syncedLayer_ = collider.sceneObject().layer();
    const int kind = PairGroupOf(collider.motion_, collider.syncedTrigger_);
    dynamics_->addRigidBody(&body, kind | GroupOfLayer(collider.syncedLayer_), PairMaskOf(kind));
}

void PhysicsWorld::Refilter(Collider& collider) {
    // The broad phase decides the collider's pairs afresh. Touches that go on are not reported
    // again: they are still in touching_.
    dynamics_->removeRigidBody(collider.body_);
    AddToSimulation(collider);
    if (collider.motion_ == Motion::Static) collider.body_->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::RefilterAll() {
    matrixVersion_ = LayerCollisions::version();
    for (Collider* collider : colliders_) {
        if (collider->inSimulation_) Refilter(*collider);
    }
}

void PhysicsWorld::Unbind(Collider& collider) {
    if (!collider.inSimulation_) return;
    Rigidbody* body = collider.attached_.Get();
    btRigidBody& simulated = *collider.body_;
    if (collider.motion_ == Motion::Dynamic) {
        EraseDynamic(collider);
        // The body keeps its motion for when a collider carries it again.
        if (body) {
            body->velocity_ = bullet::ToGlm(simulated.getLinearVelocity());
            body->angularVelocity_ = bullet::ToGlm(simulated.getAngularVelocity());
        }
    }
    if (body && body->bodyCollider_.Get() == &collider) body->bodyCollider_ = nullptr;
    dynamics_->removeRigidBody(&simulated);
    bodies_.Release(simulated);
    collider.body_ = nullptr;
    collider.inSimulation_ = false;
    collider.attached_ = nullptr;
    collider.attachedId_ = 0;
    collider.assemblyId_ = 0;
    collider.motion_ = Motion::Static;
}

void PhysicsWorld::ConfigureBody(Collider& collider) {
    btRigidBody& body = *collider.body_;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    collider.syncedTrigger_ = collider.isTrigger_;

    Rigidbody* owner = collider.attached_.Get();
    if (collider.motion_ == Motion::Dynamic && owner) {
        ApplyMass(collider, *owner);
    } else {
        body.setMassProps(0.0f, Zero);
        flags |= collider.motion_ == Motion::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                       : btCollisionObject::CF_STATIC_OBJECT;
        body.setGravity(Zero);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();

    const btTransform placed = bullet::ToBullet(
        collider.syncedPosition_ + collider.syncedRotation_ * (collider.syncedCenter_ * collider.syncedScale_),
        collider.syncedRotation_);
    body.setWorldTransform(placed);
    body.setInterpolationWorldTransform(placed);
    const bool dynamic = collider.motion_ == Motion::Dynamic && owner;
    body.setLinearVelocity(dynamic ? bullet::ToBullet(owner->velocity_) : Zero);
    body.setAngularVelocity(dynamic ? bullet::ToBullet(owner->angularVelocity_) : Zero);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.clearForces();

    switch (collider.motion_) {
        case Motion::Static: body.forceActivationState(ISLAND_SLEEPING); break;
        case Motion::Kinematic:
            // Awake while it moves; Bullet lets it sleep once it has stood still a while (a vehicle
            // parked on the board), which spares it the per-step bounds and motion bookkeeping.
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
            break;
        case Motion::Dynamic:
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
            break;
    }
    // A spinning body keeps its angular velocity (less its angular drag) instead of precessing the
    // way a real top does: Bullet's implicit gyroscopic term costs a matrix solve per awake body
    // and step, for tumbling debris whose wobble nobody sees.
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    collider.pulledWhileAwake_ = false;
}

void PhysicsWorld::ApplyMass(Collider& collider, Rigidbody& owner) {
    btRigidBody& body = *collider.body_;
    const float mass = owner.SimulatedMass();
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    collider.shape_->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setDamping(DampingOf(owner.drag_), DampingOf(owner.angularDrag_));
    // Gravity is stored as a force, so it follows the mass.
    if (owner.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(dynamics_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(Zero);
    }
    body.activate(true);
}

void PhysicsWorld::ApplyTrigger(Collider& collider) {
    btRigidBody& body = *collider.body_;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    collider.syncedTrigger_ = collider.isTrigger_;
    if (collider.motion_ == Motion::Dynamic) body.activate(true);
    // Which pairs are made depends on being a trigger (see PairFilter).
    if (collider.inSimulation_ && collider.motion_ != Motion::Dynamic) Refilter(collider);
}

void PhysicsWorld::EnsureShape(Collider& collider) {
    // Shapes are made once per collider and kept across disable and enable, so pooled objects
    // coming back cost no new shapes.
    if (!collider.shape_ || collider.shapeVariant_ != collider.ShapeVariant()) {
        collider.shape_ = collider.MakeShape();
        collider.shapeVariant_ = collider.ShapeVariant();
        collider.fittedExtents_ = glm::vec3(-1.0f);
        if (collider.body_) collider.body_->setCollisionShape(collider.shape_.get());
    }
}

void PhysicsWorld::RebuildShape(Collider& collider) {
    const bool wasSimulated = collider.inSimulation_;
    if (wasSimulated) dynamics_->removeRigidBody(collider.body_);
    EnsureShape(collider);
    const glm::vec3 extents = collider.WorldExtents(collider.syncedScale_);
    collider.FitShape(*collider.shape_, extents);
    collider.fittedExtents_ = extents;
    if (collider.motion_ == Motion::Dynamic) {
        if (Rigidbody* owner = collider.attached_.Get()) ApplyMass(collider, *owner);
    }
    if (wasSimulated) {
        AddToSimulation(collider);
        if (collider.motion_ == Motion::Static) collider.body_->forceActivationState(ISLAND_SLEEPING);
    }
}

// ---- transforms ------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() { SyncAll(SyncFor::Query); }

void PhysicsWorld::ForEachSimulatedBody(const std::function<void(const Collider&, const btRigidBody&, int)>& visit) const {
    for (const Collider* collider : colliders_) {
        if (collider->inSimulation_) visit(*collider, *collider->body_, collider->attachedId_);
    }
}

std::size_t PhysicsWorld::broadphasePairCount() const {
    return static_cast<std::size_t>(dynamics_->getPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::SyncAll(SyncFor purpose) {
    syncedLastTime_ = 0;
    if (matrixVersion_ != LayerCollisions::version()) RefilterAll();
    // By index: a sync may queue more (a collider bound anew), which this pass takes too.
    for (std::size_t i = 0; i < movedTransforms_.size(); ++i) {
        Transform& transform = *movedTransforms_[i];
        transform.TakenFromMovedList();
        for (auto* collider = static_cast<Collider*>(transform.watchHead()); collider; collider = collider->nextOnTransform_) {
            Sync(*collider, transform, purpose, false);
            ++syncedLastTime_;
        }
    }
    movedTransforms_.clear();
    for (std::size_t i = 0; i < changedColliders_.size(); ++i) {
        Collider& collider = *changedColliders_[i];
        collider.queuedForSync_ = false;
        Sync(collider, collider.transform(), purpose, true);
        ++syncedLastTime_;
    }
    changedColliders_.clear();
}

void PhysicsWorld::Watch(Collider& collider) {
    Transform& transform = collider.transform();
    collider.nextOnTransform_ = static_cast<Collider*>(transform.watchHead());
    transform.Watch(movedTransforms_, &collider);
}

void PhysicsWorld::StopWatching(Collider& collider, Removal removal) {
    if (collider.queuedForSync_) {
        std::erase(changedColliders_, &collider);
        collider.queuedForSync_ = false;
    }
    // While deleting, the transform may be gone already; it takes itself off the moved list as it goes.
    if (removal == Removal::Deleting) return;
    Transform& transform = collider.transform();
    auto* head = static_cast<Collider*>(transform.watchHead());
    if (head == &collider) {
        if (collider.nextOnTransform_) {
            transform.SetWatchHead(collider.nextOnTransform_);
        } else {
            transform.Unwatch();
        }
    } else {
        for (Collider* other = head; other; other = other->nextOnTransform_) {
            if (other->nextOnTransform_ == &collider) {
                other->nextOnTransform_ = collider.nextOnTransform_;
                break;
            }
        }
    }
    collider.nextOnTransform_ = nullptr;
}

void PhysicsWorld::Sync(Collider& collider, const Transform& transform, SyncFor purpose, bool changed) {
    if (transform.parent() != collider.syncedParent_) {
        Reparented(collider);
        changed = true;
    }
    // The collider's own properties (shape, size, trigger, layer) change only through its setters,
    // a write of its fields or its object's layer, which put it on the changed list: a collider that
    // only moved needs its pose and nothing else.
    if (changed && collider.ShapeVariant() != collider.shapeVariant_) RebuildShape(collider);

    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    const glm::vec3 scale = transform.lossyScale();
    const bool rescaled = scale != collider.syncedScale_;
    const bool moved = position != collider.syncedPosition_ || rotation != collider.syncedRotation_ || rescaled ||
                       collider.center_ != collider.syncedCenter_;
    bool resized = false;
    if (changed || rescaled) {
        const glm::vec3 extents = collider.WorldExtents(scale);
        resized = extents != collider.fittedExtents_;
        if (resized) {
            collider.FitShape(*collider.shape_, extents);
            collider.fittedExtents_ = extents;
            if (collider.motion_ == Motion::Dynamic) {
                if (Rigidbody* owner = collider.attached_.Get()) ApplyMass(collider, *owner);
            }
        }
    }
    if (changed && collider.inSimulation_) {
        if (collider.isTrigger_ != collider.syncedTrigger_) ApplyTrigger(collider);
        if (collider.sceneObject().layer() != collider.syncedLayer_) Refilter(collider);
    }
    if (!moved && !resized) return;

    collider.syncedPosition_ = position;
    collider.syncedRotation_ = rotation;
    collider.syncedScale_ = scale;
    collider.syncedCenter_ = collider.center_;
    // Out of the simulation there is no body: it is placed from the synced pose when it is made.
    if (!collider.inSimulation_) return;
    btRigidBody& body = *collider.body_;
    const btTransform placed = bullet::ToBullet(position + rotation * (collider.center_ * scale), rotation);
    body.setWorldTransform(placed);
    // A kinematic body keeps its pose of the last step as the start of its motion, from which
    // Bullet works out the velocity it pushes with.
    if (collider.motion_ != Motion::Kinematic) body.setInterpolationWorldTransform(placed);
    // Moved by code: a teleport for a dynamic body, the next pose of a kinematic one; either wakes.
    if (collider.motion_ != Motion::Static) body.activate(true);
    if (purpose == SyncFor::Query || collider.motion_ == Motion::Static) dynamics_->updateSingleAabb(&body);
}

void PhysicsWorld::Reparented(Collider& collider) {
    collider.syncedParent_ = collider.transform().parent();
    collider.depth_ = DepthOf(collider.transform());
    if (collider.motion_ == Motion::Dynamic && collider.inSimulation_) {
        EraseDynamic(collider);
        InsertDynamic(collider);
    }
    // A new parent may bring another rigid body, or take one away.
    RefreshBinding(collider);
}

void PhysicsWorld::PullDynamicBodies() {
    const bool bounded = SimulationBounds::bounded();
    for (Collider* collider : dynamic_) {
        btRigidBody& body = *collider->body_;
        bool awake = body.isActive();
        if (awake && bounded && !SimulationBounds::Contains(bullet::ToGlm(body.getWorldTransform().getOrigin()))) {
            Park(body);
            awake = false;
        }
        // A body that has just fallen asleep is written once more, then left until it wakes.
        if (!awake && !collider->pulledWhileAwake_) continue;
        collider->pulledWhileAwake_ = awake;
        const btTransform& placed = body.getWorldTransform();
        const glm::quat rotation = bullet::ToGlm(placed.getRotation());
        const glm::vec3 origin =
            bullet::ToGlm(placed.getOrigin()) - rotation * (collider->syncedCenter_ * collider->syncedScale_);
        Transform& transform = collider->transform();
        transform.SetPositionAndRotation(origin, rotation);
        // What the transform reads back, so that the next sync sees no move of its own making.
        collider->syncedPosition_ = transform.position();
        collider->syncedRotation_ = transform.rotation();
    }
}

void PhysicsWorld::Park(btRigidBody& body) {
    // Asleep on its own it stays so: Bullet wakes it only when something moves into it or code
    // moves or pushes it, and then the next step parks it again unless it is back inside.
    body.setLinearVelocity(Zero);
    body.setAngularVelocity(Zero);
    body.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::InsertDynamic(Collider& collider) {
    const auto place = std::upper_bound(dynamic_.begin(), dynamic_.end(), collider.depth_,
                                        [](int depth, const Collider* other) { return depth < other->depth_; });
    dynamic_.insert(place, &collider);
}

void PhysicsWorld::EraseDynamic(const Collider& collider) {
    const auto found = std::find(dynamic_.begin(), dynamic_.end(), &collider);
    if (found != dynamic_.end()) dynamic_.erase(found);
}

// ---- stepping --------------------------------------------------------------------------------

void PhysicsWorld::Simulate(World&, double fixedStep) {
    SyncAll(SyncFor::Step);
    // Velocities as the bodies meet, for the contacts reported after the step.
    for (Collider* collider : dynamic_) collider->preStepVelocity_ = bullet::ToGlm(collider->body_->getLinearVelocity());
    const auto step = static_cast<btScalar>(fixedStep);
    dynamics_->stepSimulation(step, 0, step);  // exactly one step of the given length
    PullDynamicBodies();
}

// ---- contacts --------------------------------------------------------------------------------

void PhysicsWorld::DeliverContacts(World&) {
    FindContactStarts();
    // Handlers may enable, disable or move colliders; they change what the next step sees, never
    // starts_.
    for (std::size_t i = 0; i < starts_.size(); ++i) Deliver(starts_[i]);
}

std::size_t PhysicsWorld::FindContactStarts() {
    FindNewTouches();
    // The points are copied before any handler runs: a handler may take colliders out of the
    // simulation, and their manifolds with them.
    MakeStarts();
    std::swap(touching_, touchingNow_);
    forgotten_.clear();
    forgottenFilter_.fill(0);
    return starts_.size();
}

namespace {

std::uint64_t PairKey(int a, int b) {
    const auto low = static_cast<std::uint32_t>(std::min(a, b));
    const auto high = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t{low} << 32) | high;
}

bool Touches(const btPersistentManifold& manifold) {
    const int points = manifold.getNumContacts();
    for (int p = 0; p < points; ++p) {
        if (manifold.getContactPoint(p).getDistance() <= PhysicsWorld::ContactOffset) return true;
    }
    return false;
}

}  // namespace

void PhysicsWorld::FindNewTouches() {
    // Every manifold is looked at each step, so this reads only what Bullet keeps at hand: the
    // points' distances and the ids on the two bodies. Which pairs touch is kept by key alone.
    touchingNow_.Clear();
    newTouches_.clear();
    std::sort(forgotten_.begin(), forgotten_.end());
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        if (!Touches(*manifold)) continue;
        const int a = manifold->getBody0()->getUserIndex3();
        const int b = manifold->getBody1()->getUserIndex3();
        const std::uint64_t key = PairKey(a, b);
        if (!touchingNow_.Insert(key)) continue;  // another manifold of the same pair
        if (touching_.Contains(key) && !WasForgotten(a) && !WasForgotten(b)) continue;
        newTouches_.push_back({key, manifold});
    }
    // Reported in the order of their keys, whatever order Bullet keeps its manifolds in.
    std::sort(newTouches_.begin(), newTouches_.end(),
              [](const NewTouch& x, const NewTouch& y) { return x.key < y.key; });
}

bool PhysicsWorld::WasForgotten(int instanceId) const {
    const auto bit = static_cast<std::uint32_t>(instanceId) % (forgottenFilter_.size() * 64);
    if ((forgottenFilter_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return false;
    return std::binary_search(forgotten_.begin(), forgotten_.end(), instanceId);
}

void PhysicsWorld::MakeStarts() {
    starts_.clear();
    for (const NewTouch& touch : newTouches_) {
        const btPersistentManifold& manifold = *touch.manifold;
        const Collider* a = ColliderOf(manifold.getBody0());
        const Collider* b = ColliderOf(manifold.getBody1());
        if (!a || !b) continue;
        const bool aFirst = a->GetInstanceID() < b->GetInstanceID();
        const Collider& first = aFirst ? *a : *b;
        const Collider& second = aFirst ? *b : *a;
        ContactPair& pair = starts_.emplace_back();
        pair.firstId = first.GetInstanceID();
        pair.secondId = second.GetInstanceID();
        pair.first = first.Handle();
        pair.second = second.Handle();
        const int points = manifold.getNumContacts();
        for (int p = 0; p < points && pair.pointCount < static_cast<int>(pair.points.size()); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() > ContactOffset) continue;
            // Bullet's normal lies on b and points towards a.
            const glm::vec3 towardsA = bullet::ToGlm(point.m_normalWorldOnB);
            ContactPoint& contact = pair.points[static_cast<std::size_t>(pair.pointCount++)];
            contact.point = (bullet::ToGlm(point.getPositionWorldOnA()) + bullet::ToGlm(point.getPositionWorldOnB())) * 0.5f;
            contact.normal = aFirst ? towardsA : -towardsA;
            contact.separation = point.getDistance();
        }
    }
}

void PhysicsWorld::ForgetPairsOf(int instanceId) {
    // A collider that leaves and comes back starts its touches afresh.
    forgotten_.push_back(instanceId);
    const auto bit = static_cast<std::uint32_t>(instanceId) % (forgottenFilter_.size() * 64);
    forgottenFilter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

glm::vec3 PhysicsWorld::VelocityOf(const Collider& collider) const {
    switch (collider.motion_) {
        case Motion::Dynamic: return collider.preStepVelocity_;
        case Motion::Kinematic: return bullet::ToGlm(collider.body_->getLinearVelocity());
        case Motion::Static: break;
    }
    return glm::vec3(0.0f);
}

void PhysicsWorld::Deliver(const ContactPair& pair) {
    auto* first = static_cast<Collider*>(HandleTable::Resolve(pair.first));
    auto* second = static_cast<Collider*>(HandleTable::Resolve(pair.second));
    // A collider taken out by an earlier handler of this step takes no further part.
    const auto takesPart = [this](const Collider* collider) { return collider && collider->physicsWorld_ == this; };
    if (!takesPart(first) || !takesPart(second)) return;
    if (first->attachedId_ == 0 && second->attachedId_ == 0) return;

    if (first->isTrigger_ || second->isTrigger_) {
        NotifyReceivers(*first, [second](Behaviour& behaviour) { behaviour.OnTriggerEnter(*second); });
        if (takesPart(second) && takesPart(first)) {
            NotifyReceivers(*second, [first](Behaviour& behaviour) { behaviour.OnTriggerEnter(*first); });
        }
        return;
    }

    const glm::vec3 firstVelocity = VelocityOf(*first);
    const glm::vec3 secondVelocity = VelocityOf(*second);
    const std::span<const ContactPoint> towardsFirst(pair.points.data(), static_cast<std::size_t>(pair.pointCount));
    const Collision seenByFirst(*second, second->attached_.Get(), secondVelocity - firstVelocity, towardsFirst);
    NotifyReceivers(*first, [&seenByFirst](Behaviour& behaviour) { behaviour.OnCollisionStart(seenByFirst); });
    if (!takesPart(second) || !takesPart(first)) return;

    std::array<ContactPoint, 4> towardsSecond = pair.points;
    for (ContactPoint& contact : towardsSecond) contact.normal = -contact.normal;
    const Collision seenBySecond(*first, first->attached_.Get(), firstVelocity - secondVelocity,
                                 std::span<const ContactPoint>(towardsSecond.data(), towardsFirst.size()));
    NotifyReceivers(*second, [&seenBySecond](Behaviour& behaviour) { behaviour.OnCollisionStart(seenBySecond); });
}

// ---- queries ---------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit) {
    hit = RaycastHit{};
    float length = 0.0f;
    if (!RayLength(ray, maxDistance, length)) return false;
    SyncTransforms();
    const btVector3 from = bullet::ToBullet(ray.origin());
    const btVector3 to = bullet::ToBullet(ray.GetPoint(length));
    MaskedClosestRay callback(from, to, layerMask);
    dynamics_->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    hit.point = bullet::ToGlm(callback.m_hitPointWorld);
    hit.normal = Normalised(bullet::ToGlm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * length;
    hit.collider = ColliderOf(callback.m_collisionObject);
    return true;
}

int PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask, std::vector<RaycastHit>& hits) {
    hits.clear();
    float length = 0.0f;
    if (!RayLength(ray, maxDistance, length)) return 0;
    SyncTransforms();
    const btVector3 from = bullet::ToBullet(ray.origin());
    const btVector3 to = bullet::ToBullet(ray.GetPoint(length));
    MaskedAllRays callback(from, to, length, layerMask, hits);
    dynamics_->rayTest(from, to, callback);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

}  // namespace engine
