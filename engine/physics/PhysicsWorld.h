#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/physics/BodySlab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactKeySet.h"
#include "engine/physics/ContactPoint.h"
#include "engine/time/WorldSystem.h"

class btBroadphaseInterface;
class btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Ray;
class Rigidbody;
class SceneObject;
class World;
struct RaycastHit;

// The physics of one world, backed by Bullet. Added to a world the first time a collider or rigid
// body there is enabled. Each physics step it pushes the transforms of colliders into the
// simulation (so objects moved by code, tweens or path carts are seen where they are), steps once,
// writes dynamic bodies back to their transforms (parking those that left the simulation bounds,
// engine::SimulationBounds), and then reports the contacts that started.
//
// Pairs of colliders on layers that the project's collision matrix ignores (engine::LayerCollisions)
// are never made: they neither touch, push nor report each other.
//
// Contacts: a pair of colliders touches while they overlap or are within ContactOffset of each
// other (the distance at which Bullet starts to act on a contact, so that a body that lands is
// reported in the step that stops it, with the speed it came in at). Each start of a touch is reported once, to every enabled behaviour on each collider's
// object and on its rigid body's object: OnTriggerEnter when either collider is a trigger,
// OnCollisionStart otherwise. Only pairs in which at least one side has a rigid body are reported,
// none between a kinematic body and a solid static collider (neither can move the other), and
// none between two kinematic bodies under one outermost rigid body (they move as one).
class PhysicsWorld final : public WorldSystem {
public:
    static constexpr float ContactOffset = 0.02f;
    // A dynamic body that has moved slower than Bullet's sleeping speeds (0.8 m/s, 1 rad/s) for
    // this long falls asleep, as in common game engines, rather than after Bullet's own 2 s: parts
    // and bones lying on the road stop costing physics steps for most of their short life.
    static constexpr float SleepDelay = 0.5f;
    // Passes of the contact solver per step: six, as common game engines default to, instead of
    // Bullet's ten. Debris and ragdolls settle as well to the eye for less than two thirds of the cost.
    static constexpr int SolverIterations = 6;
    // Ray casts of unlimited length stop here.
    static constexpr float MaximumRayLength = 1.0e6f;

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    // The world's physics, added on first use.
    static PhysicsWorld& Of(World& world);
    static PhysicsWorld* Find(const World& world);

    void Simulate(World& world, double fixedStep) override;
    // The contact scan after a step (FindContactStarts), then each start to its receivers.
    void DeliverContacts(World& world) override;
    // The scan alone: the touches of the last step compared with the step before, the starts among
    // them with their points. Nobody is called: the starts are dropped at the next scan. Returns how
    // many there are. For comparing the physics alone with a plain Bullet world (bench/StressBench).
    std::size_t FindContactStarts();

    // The nearest collider on the ray within maxDistance whose object's layer is in the mask;
    // triggers count. On a miss, hit is reset and false returned.
    bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit);
    // Every such collider, nearest first, into hits (cleared first). Returns the count.
    int RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask, std::vector<RaycastHit>& hits);
    // Brings the simulation up to date with the transforms. Ray casts and steps do this themselves.
    void SyncTransforms();

    glm::vec3 gravity() const;
    void gravity(const glm::vec3& value);

    std::size_t colliderCount() const { return colliders_.size(); }
    // How many colliders the latest sync (before a step or a query) had to bring up to date.
    std::size_t collidersSyncedLastTime() const { return syncedLastTime_; }
    std::size_t touchingPairCount() const { return touching_.size(); }
    // Pairs of overlapping bounds the broad phase keeps (those the pair filter lets through).
    std::size_t broadphasePairCount() const;

    // Every collider in the simulation with its Bullet body and the instance id of the rigid body
    // it moves with (0 for none), for comparisons against a plain Bullet world (bench/StressBench).
    void ForEachSimulatedBody(const std::function<void(const Collider&, const btRigidBody&, int)>& visit) const;

    // How the pair rules sit on Bullet's bodies, for a plain Bullet world that wants the same pairs
    // (bench/StressBench). Each body's broad-phase proxy has one of these groups (with its layer,
    // below) and the mask of the groups it may pair with; the user index holds the instance id of its rigid body (0 for none),
    // the second user index that of the outermost rigid body at or above it, the third the
    // collider's own instance id.
    enum PairGroup : int {
        StaticSolid = 1,
        StaticTrigger = 2,
        KinematicSolid = 4,
        KinematicTrigger = 8,
        DynamicBody = 16,
    };
    static int PairMaskOf(int group);
    // The group bits above the kinds hold the collider's layer, which the pair filter looks up in
    // the project's collision matrix (engine::LayerCollisions).
    static constexpr int LayerShift = 8;
    static constexpr int GroupOfLayer(int layer) { return layer << LayerShift; }
    static constexpr int LayerOfGroup(int group) { return (group >> LayerShift) & 31; }
    // Whether two proxies carrying those groups and indices make a pair.
    static bool ShouldPair(const btBroadphaseProxy& a, const btBroadphaseProxy& b);

    // The nearest enabled rigid body on the collider's object or above it.
    static Rigidbody* FindAttachedRigidbody(const Collider& collider);

private:
    friend class Collider;
    friend class Rigidbody;
    class PairFilter;

    using Motion = Collider::Motion;

    enum class Removal { Disabling, Deleting };

    struct Binding {
        Rigidbody* body = nullptr;
        Motion motion = Motion::Static;
        bool carriesBody = false;  // the collider that gives the body its shape
        int assemblyId = 0;        // the outermost enabled rigid body at or above the body
    };

    // A touch of this step that the last one did not have, and the manifold that holds its points.
    struct NewTouch {
        std::uint64_t key = 0;
        const btPersistentManifold* manifold = nullptr;
    };

    struct ContactPair {
        int firstId = 0;  // the lower instance id
        int secondId = 0;
        ObjectHandle first;
        ObjectHandle second;
        std::array<ContactPoint, 4> points{};  // normals point towards first
        int pointCount = 0;

    };

    // Registration, from the colliders' and bodies' enable and disable.
    void Register(Collider& collider);
    void Unregister(Collider& collider, Removal removal);
    void RefreshSubtree(const SceneObject& root);
    void RefreshObjectColliders(const SceneObject& object);
    void RefreshBinding(Collider& collider);
    void ApplyBodySettings(Rigidbody& body);

    Binding DesiredBinding(const Collider& collider) const;
    const Collider* BodyColliderOf(const Rigidbody& body) const;
    bool Matches(const Collider& collider, const Binding& binding) const;
    void Bind(Collider& collider, const Binding& binding);
    void AddToSimulation(Collider& collider);
    void Unbind(Collider& collider);
    void ConfigureBody(Collider& collider);
    void ApplyMass(Collider& collider, Rigidbody& body);
    void ApplyTrigger(Collider& collider);
    // Takes the collider out of the broad phase and puts it back with its current kind and layer.
    void Refilter(Collider& collider);
    void RefilterAll();
    void EnsureShape(Collider& collider);
    void RebuildShape(Collider& collider);

    // Before a step Bullet refreshes the bounds of awake bodies itself; a query needs them now.
    enum class SyncFor { Step, Query };
    void SyncAll(SyncFor purpose);
    void Watch(Collider& collider);
    void StopWatching(Collider& collider, Removal removal);
    // Brings one collider's body up to date with its transform; `changed` when its own properties
    // may have changed too (it was queued, or is new).
    void Sync(Collider& collider, const Transform& transform, SyncFor purpose, bool changed);
    void Reparented(Collider& collider);
    // Writes the awake dynamic bodies back to their transforms; those outside the simulation
    // bounds are parked first (engine::SimulationBounds).
    void PullDynamicBodies();
    static void Park(btRigidBody& body);
    void InsertDynamic(Collider& collider);
    void EraseDynamic(const Collider& collider);

    void FindNewTouches();
    bool WasForgotten(int instanceId) const;
    void MakeStarts();
    void ForgetPairsOf(int instanceId);
    void Deliver(const ContactPair& pair);
    glm::vec3 VelocityOf(const Collider& collider) const;

    static int PairGroupOf(Motion motion, bool trigger);
    static int OutermostRigidbodyId(const Rigidbody& body);

    // Declared in construction order; the dynamics world goes first, after the bodies are out.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    // The bodies of the colliders in the simulation.
    BodySlab bodies_;

    // Registered colliders (enabled, on active objects). Non-owning: a collider leaves before it
    // is deleted.
    std::vector<Collider*> colliders_;
    // What changed since the last sync: the watched transforms that moved (the colliders' own or
    // an ancestor moved) and the colliders whose own properties or binding changed. A sync
    // touches these and nothing else.
    std::vector<Transform*> movedTransforms_;
    std::vector<Collider*> changedColliders_;
    std::size_t syncedLastTime_ = 0;
    std::uint64_t matrixVersion_ = 0;  // of the collision matrix the proxies were filtered with
    // The dynamic ones, parents before children, so that writing a parent never moves a child
    // that has already been written.
    std::vector<Collider*> dynamic_;
    // The keys of the pairs touching as of the last step, and of this step's; this step's new ones,
    // by key, and what is reported for them.
    ContactKeySet touching_;
    ContactKeySet touchingNow_;
    std::vector<NewTouch> newTouches_;
    std::vector<ContactPair> starts_;
    // Colliders that left the simulation since the last step: their touches start afresh. The
    // filter holds a bit per id modulo its size, so that most keys need no search.
    std::vector<int> forgotten_;
    std::array<std::uint64_t, 16> forgottenFilter_{};
    std::vector<Collider*> subtreeScratch_;
};

}  // namespace engine
