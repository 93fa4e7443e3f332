// Zombies and vehicles at scale: 2,000 of the shipped zombies walking three long lanes while 500
// vehicles of every level are dropped onto them, run, crush and are destroyed, the scene replacing
// what leaves play (testkit/EnemyPlay). Measures the frame cost, the heap allocations per frame in
// steady play, and how many objects the pools had to make after the warm-up. Frames that bring a
// pooled object into play for the first time (and the frame after) are counted apart: that is the
// one allocation play is allowed (testkit/SteadyScene.h). The steady-play test (tests/game/board)
// checks a smaller crowd of the same scene.
//
// Beside it, in the same run, the same bodies in a plain Bullet world (AgainstBareBullet): blocks of
// whole frames, of the engine's physics step alone, and of the plain world's step alternate, so
// that the load of the machine falls on all three alike.
#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"
#include "engine/time/WorldSystem.h"
#include "testkit/AllocationCounter.h"
#include "testkit/EnemyPlay.h"
#include "testkit/SteadyScene.h"

namespace {

constexpr int WarmUpFrames = 1200;    // 20 s: the first dead are back in their pools, every kind of hit seen
constexpr int MeasuredFrames = 1800;  // 30 s

void ZombiesAndVehicles(benchmark::State& state) {
    testkit::EnemyPlay::Load load;
    load.zombies = static_cast<int>(state.range(0));
    load.vehicles = static_cast<int>(state.range(1));
    testkit::EnemyPlay play(load);
    testkit::SteadyFrameMeter meter(play, &testkit::AllocationCount);
    meter.WarmUp(WarmUpFrames);
    const int killsBefore = play.kills;
    for (auto _ : state) meter.PlayFrame();

    const testkit::SteadyFrameCount& count = meter.count();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["zombies_out"] = play.ZombiesOut();
    state.counters["vehicles_out"] = play.VehiclesOut();
    state.counters["kills"] = play.kills - killsBefore;
    state.counters["allocations_per_frame"] = static_cast<double>(count.allocations) / frames;
    state.counters["frames_with_allocations"] = static_cast<double>(count.framesWithAllocations);
    state.counters["frames_bringing_new_objects"] = static_cast<double>(count.framesBringingNewObjects);
    state.counters["new_object_allocations"] = static_cast<double>(count.newObjectAllocations);
    state.counters["pool_growth"] = static_cast<double>(count.pooledObjectsMade);
    state.counters["parts_out"] = play.PartsOut();
    state.counters["zombies_made"] = play.ZombiesMade();
    state.counters["vehicles_made"] = play.VehiclesMade();
    state.counters["first_lives"] = static_cast<double>(count.firstLives);
}

BENCHMARK(ZombiesAndVehicles)->Args({2000, 500})->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

// ---- against a plain Bullet world ----------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The engine's pair rules in plain Bullet terms: no pair without a moving body, none within one body
// (the user index holds the body's id), none between a kinematic body and a solid static collider.
class SamePairs final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto& a = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (a.getUserIndex() == 0 && b.getUserIndex() == 0) return false;
        if (a.getUserIndex() == b.getUserIndex()) return false;
        return !KinematicAgainstSolidStatic(a, b) && !KinematicAgainstSolidStatic(b, a);
    }

private:
    static bool Solid(const btCollisionObject& object) { return object.hasContactResponse(); }
    static bool KinematicAgainstSolidStatic(const btCollisionObject& kinematic, const btCollisionObject& other) {
        return kinematic.isKinematicObject() && other.isStaticObject() && Solid(kinematic) && Solid(other);
    }
};

// A plain Bullet world holding copies of the bodies the engine simulates right now (sharing their
// shapes), set up as the engine sets up its own; kinematic bodies go on at the speed they had.
class BareWorld {
public:
    explicit BareWorld(const engine::PhysicsWorld& physics) {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        dispatcher_.setDispatcherFlags(dispatcher_.getDispatcherFlags() &
                                       ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
        world_.setForceUpdateAllAabbs(false);
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        physics.ForEachSimulatedBody([this](const engine::Collider&, const btRigidBody& source, int bodyId) {
            Copy(source, bodyId);
        });
    }
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;
    ~BareWorld() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    void Step(double step) {
        const auto dt = static_cast<btScalar>(step);
        for (std::size_t i = 0; i < kinematic_.size(); ++i) {
            btTransform placed = kinematic_[i]->getWorldTransform();
            placed.setOrigin(placed.getOrigin() + speeds_[i] * dt);
            kinematic_[i]->setWorldTransform(placed);
        }
        world_.stepSimulation(dt, 0, dt);
    }

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t pairCount() { return static_cast<std::size_t>(world_.getPairCache()->getNumOverlappingPairs()); }

private:
    void Copy(const btRigidBody& source, int bodyId) {
        const btScalar mass = source.getInvMass() > 0.0f ? 1.0f / source.getInvMass() : 0.0f;
        auto* shape = const_cast<btCollisionShape*>(source.getCollisionShape());
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, source.getLocalInertia());
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(source.getCollisionFlags());
        body->setWorldTransform(source.getWorldTransform());
        body->setInterpolationWorldTransform(source.getWorldTransform());
        body->setLinearVelocity(source.getLinearVelocity());
        body->setAngularVelocity(source.getAngularVelocity());
        body->setDamping(source.getLinearDamping(), source.getAngularDamping());
        body->setFlags(source.getFlags());
        body->setUserIndex(bodyId);
        world_.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        body->setGravity(source.getGravity());
        body->forceActivationState(source.getActivationState());
        if (source.isKinematicObject()) {
            kinematic_.push_back(body.get());
            speeds_.push_back(source.getLinearVelocity());
        }
        bodies_.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    SamePairs filter_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> kinematic_;
    std::vector<btVector3> speeds_;
};

// Counts the physics steps of the frames, to set the plain world the same number.
class StepCounter final : public engine::WorldSystem {
public:
    void Simulate(engine::World&, double) override { ++steps; }
    long steps = 0;
};

// The engine's physics step alone, with the kinematic bodies carried on at their speed the way the
// plain world carries them (only the topmost ones: the bones of a zombie go with it).
class EnginePhysicsSteps {
public:
    EnginePhysicsSteps(engine::World& world, engine::PhysicsWorld& physics) : world_(world), physics_(physics) {
        std::unordered_set<const engine::Transform*> kinematic;
        physics.ForEachSimulatedBody([&kinematic](const engine::Collider& collider, const btRigidBody& body, int) {
            if (body.isKinematicObject()) kinematic.insert(&collider.transform());
        });
        physics.ForEachSimulatedBody([&](const engine::Collider& collider, const btRigidBody& body, int) {
            if (!body.isKinematicObject()) return;
            for (const engine::Transform* up = collider.transform().parent(); up; up = up->parent()) {
                if (kinematic.contains(up)) return;
            }
            const btVector3& speed = body.getLinearVelocity();
            movers_.push_back({&collider.transform(), {speed.x(), speed.y(), speed.z()}});
        });
        // A transform with two colliders is moved once.
        std::sort(movers_.begin(), movers_.end(), [](const Mover& a, const Mover& b) { return a.transform < b.transform; });
        movers_.erase(std::unique(movers_.begin(), movers_.end(),
                                  [](const Mover& a, const Mover& b) { return a.transform == b.transform; }),
                      movers_.end());
    }

    void Step(double step) {
        const auto dt = static_cast<float>(step);
        for (const Mover& mover : movers_) mover.transform->position(mover.transform->position() + mover.speed * dt);
        physics_.Simulate(world_, step);
        physics_.DeliverContacts(world_);
    }

private:
    struct Mover {
        engine::Transform* transform;
        glm::vec3 speed;
    };
    engine::World& world_;
    engine::PhysicsWorld& physics_;
    std::vector<Mover> movers_;
};

constexpr int BareWarmUpFrames = 600;
constexpr int BlockFrames = 30;
constexpr int Rounds = 20;

void AgainstBareBullet(benchmark::State& state) {
    testkit::EnemyPlay::Load load;
    load.zombies = static_cast<int>(state.range(0));
    load.vehicles = static_cast<int>(state.range(1));
    testkit::EnemyPlay play(load);
    engine::World& world = play.world();
    auto& steps = world.AddSystem<StepCounter>();
    for (int i = 0; i < BareWarmUpFrames; ++i) {
        play.BeforeFrame();
        world.Step();
    }
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    double frameTime = 0.0, engineStepTime = 0.0, bareStepTime = 0.0;
    long frameSteps = 0, measuredSteps = 0;
    double bodies = 0.0, enginePairs = 0.0, barePairs = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            const long stepsBefore = steps.steps;
            const auto frames = Clock::now();
            for (int i = 0; i < BlockFrames; ++i) {
                play.BeforeFrame();
                world.Step();
            }
            frameTime += MicrosecondsSince(frames);
            frameSteps += steps.steps - stepsBefore;

            {
                BareWorld bare(physics);
                const auto bareStart = Clock::now();
                for (int i = 0; i < BlockFrames; ++i) bare.Step(engine::Clock::FixedStep);
                bareStepTime += MicrosecondsSince(bareStart);
                bodies += static_cast<double>(bare.bodyCount());
                barePairs += static_cast<double>(bare.pairCount());
            }

            EnginePhysicsSteps engineSteps(world, physics);
            const auto engineStart = Clock::now();
            for (int i = 0; i < BlockFrames; ++i) engineSteps.Step(engine::Clock::FixedStep);
            engineStepTime += MicrosecondsSince(engineStart);
            enginePairs += static_cast<double>(physics.broadphasePairCount());
            measuredSteps += BlockFrames;
        }
    }
    const double bareStep = bareStepTime / static_cast<double>(measuredSteps);
    const double engineStep = engineStepTime / static_cast<double>(measuredSteps);
    const double frameStep = frameTime / static_cast<double>(std::max(frameSteps, 1L));
    const double blocks = static_cast<double>(Rounds) * static_cast<double>(state.iterations());
    state.counters["bare_step_us"] = bareStep;
    state.counters["engine_physics_step_us"] = engineStep;
    state.counters["frame_per_physics_step_us"] = frameStep;
    state.counters["physics_steps_per_frame"] =
        static_cast<double>(frameSteps) / (blocks * static_cast<double>(BlockFrames));
    state.counters["physics_ratio"] = engineStep / bareStep;
    state.counters["frame_ratio"] = frameStep / bareStep;
    state.counters["bodies"] = bodies / blocks;
    state.counters["engine_pairs"] = enginePairs / blocks;
    state.counters["bare_pairs"] = barePairs / blocks;
}

BENCHMARK(AgainstBareBullet)->Args({2000, 500})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
