// Zombies and vehicles at scale: 2,000 of the shipped zombies walking eight long lanes while 500
// vehicles of every level are dropped onto them, run, crush and are destroyed, the scene replacing
// what leaves play (testkit/EnemyPlay). Measures the frame cost, the heap allocations per frame in
// steady play, and how many objects the pools had to make after the warm-up. Frames that bring a
// pooled object into play for the first time (and the frame after) are counted apart: that is the
// one allocation play is allowed (testkit/SteadyScene.h). The steady-play test (tests/game/board)
// checks a smaller crowd of the same scene.
//
// Beside it, in the same run, the same bodies in a plain Bullet world (AgainstBareBullet): blocks of
// whole frames, of the engine's physics step alone, and of the plain world's step alternate, so
// that the load of the machine falls on all three alike; the ratios are the medians of the rounds'
// ratios, with their quartiles beside them, in wall time and (the *_cpu_* ones) in the time the
// thread ran, which a shared machine disturbs less. Each round starts its frames after a few untimed
// ones, as the plain world starts its steps after a few untimed ones, and the plain world carries
// each kinematic body on at the speed it moves at in play, learnt over a whole cycle of frames.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactKeySet.h"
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
    const double steadyFrames = frames - static_cast<double>(count.framesBringingNewObjects);
    state.counters["allocations_per_steady_frame"] =
        steadyFrames > 0.0 ? static_cast<double>(count.allocations) / steadyFrames : 0.0;
    state.counters["steady_frames"] = steadyFrames;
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

// The time this thread has run, which leaves out the time a loaded machine gives to others.
double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The engine's pair rules, read from what the engine puts on its bodies (PhysicsWorld::PairGroup):
// the proxies' groups and masks tell the kinds of body and their layers apart (the layers looked up
// in the project's collision matrix), the user indices hold the ids of the body's rigid body and of
// the outermost one above it. The plain world copies the groups and masks, so it makes the same
// pairs through the same test.
class SamePairs final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return engine::PhysicsWorld::ShouldPair(*proxy0, *proxy1);
    }
};

// Counts the physics steps of the frames, to set the plain world the same number, and on request
// samples the velocity of every kinematic body after each step.
class StepCounter final : public engine::WorldSystem {
public:
    void Simulate(engine::World& world, double) override {
        ++steps;
        if (sampling_) Sample(engine::PhysicsWorld::Of(world));
    }
    long steps = 0;

    void StartSampling() {
        for (auto& [id, samples] : samples_) samples.clear();
        sampling_ = true;
    }
    void StopSampling() { sampling_ = false; }

    // The speed a kinematic body moves at in play. Bullet's velocity of a kinematic body is its
    // last step's move over the step: for a body moved once a frame (a vehicle on its cart) it
    // swings between 5/6 and 5/3 of its speed as the frames (60 a second) and the steps (50) fall,
    // and for a body just sent elsewhere (a zombie back to the far end of its lane) it is the
    // jump. So a plain world that took it as it stands would carry bodies on too slow, too fast
    // or at a jump's speed, depending on the frame a round ended on. The speed is the mean over a
    // whole cycle of six frames (five steps), leaving out the steps with a jump.
    std::optional<btVector3> SpeedOf(int colliderId) const {
        const auto found = samples_.find(colliderId);
        if (found == samples_.end()) return std::nullopt;
        btVector3 sum(0.0f, 0.0f, 0.0f);
        int driven = 0;
        for (const btVector3& sample : found->second) {
            if (sample.length() > JumpSpeed) continue;
            sum += sample;
            ++driven;
        }
        if (driven == 0) return found->second.empty() ? std::nullopt : std::optional(btVector3(0.0f, 0.0f, 0.0f));
        return sum / static_cast<btScalar>(driven);
    }

private:
    // Over a metre in one step (50 m/s, eight times the fastest vehicle): the body was sent there.
    static constexpr btScalar JumpSpeed = 50.0f;

    void Sample(const engine::PhysicsWorld& physics) {
        physics.ForEachSimulatedBody([this](const engine::Collider&, const btRigidBody& body, int) {
            if (body.isKinematicObject()) samples_[body.getUserIndex3()].push_back(body.getLinearVelocity());
        });
    }

    bool sampling_ = false;
    std::unordered_map<int, std::vector<btVector3>> samples_;
};

// A plain Bullet world holding copies of the bodies the engine simulates right now (sharing their
// shapes), set up as the engine sets up its own; kinematic bodies go on at the speed they move at
// in play (StepCounter::SpeedOf). After
// each step it does what a game that reports the starts of contacts must do: every manifold with a
// point within the contact distance is a touching pair, keyed by its two colliders' ids; the keys
// the last step did not have are starts, in key order, and their points are copied.
class BareWorld {
public:
    BareWorld(const engine::PhysicsWorld& physics, const StepCounter& speeds) : speedsInPlay_(speeds) {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world_.getSolverInfo().m_numIterations = engine::PhysicsWorld::SolverIterations;
        dispatcher_.setDispatcherFlags(dispatcher_.getDispatcherFlags() &
                                       ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
        world_.setForceUpdateAllAabbs(false);
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        physics.ForEachSimulatedBody([this](const engine::Collider&, const btRigidBody& source, int) { Copy(source); });
        starts_.reserve(1024);
        points_.reserve(4096);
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
        FindContactStarts();
    }

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t pairCount() { return static_cast<std::size_t>(world_.getPairCache()->getNumOverlappingPairs()); }
    std::size_t touchingCount() const { return touching_.size(); }

private:
    struct Start {
        std::uint64_t key;
        const btPersistentManifold* manifold;
    };
    struct Point {
        btVector3 position;
        btVector3 normal;
        btScalar distance;
    };

    void Copy(const btRigidBody& source) {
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
        body->setUserIndex(source.getUserIndex());
        body->setUserIndex2(source.getUserIndex2());
        body->setUserIndex3(source.getUserIndex3());
        const btBroadphaseProxy& proxy = *source.getBroadphaseHandle();
        world_.addRigidBody(body.get(), proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
        body->setGravity(source.getGravity());
        body->forceActivationState(source.getActivationState());
        if (source.isKinematicObject()) {
            kinematic_.push_back(body.get());
            speeds_.push_back(speedsInPlay_.SpeedOf(source.getUserIndex3()).value_or(source.getLinearVelocity()));
        }
        bodies_.push_back(std::move(body));
    }

    static bool Touches(const btPersistentManifold& manifold) {
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            if (manifold.getContactPoint(p).getDistance() <= engine::PhysicsWorld::ContactOffset) return true;
        }
        return false;
    }

    void FindContactStarts() {
        touchingNow_.Clear();
        starts_.clear();
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            if (!Touches(*manifold)) continue;
            const int a = manifold->getBody0()->getUserIndex3();
            const int b = manifold->getBody1()->getUserIndex3();
            const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(std::min(a, b))} << 32) |
                                      static_cast<std::uint32_t>(std::max(a, b));
            if (touchingNow_.Insert(key) && !touching_.Contains(key)) starts_.push_back({key, manifold});
        }
        std::sort(starts_.begin(), starts_.end(), [](const Start& x, const Start& y) { return x.key < y.key; });
        points_.clear();
        for (const Start& start : starts_) {
            for (int p = 0; p < start.manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = start.manifold->getContactPoint(p);
                if (point.getDistance() > engine::PhysicsWorld::ContactOffset) continue;
                points_.push_back({(point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f,
                                   point.m_normalWorldOnB, point.getDistance()});
            }
        }
        std::swap(touching_, touchingNow_);
    }

    const StepCounter& speedsInPlay_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    SamePairs filter_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> kinematic_;
    std::vector<btVector3> speeds_;
    engine::ContactKeySet touching_;
    engine::ContactKeySet touchingNow_;
    std::vector<Start> starts_;
    std::vector<Point> points_;
};

// The engine's physics step alone, with the kinematic bodies carried on at their speed the way the
// plain world carries them (only the topmost ones: the bones of a zombie go with it).
class EnginePhysicsSteps {
public:
    EnginePhysicsSteps(engine::World& world, engine::PhysicsWorld& physics, const StepCounter& speeds)
        : world_(world), physics_(physics) {
        std::unordered_set<const engine::Transform*> kinematic;
        physics.ForEachSimulatedBody([&kinematic](const engine::Collider& collider, const btRigidBody& body, int) {
            if (body.isKinematicObject()) kinematic.insert(&collider.transform());
        });
        physics.ForEachSimulatedBody([&](const engine::Collider& collider, const btRigidBody& body, int) {
            if (!body.isKinematicObject()) return;
            for (const engine::Transform* up = collider.transform().parent(); up; up = up->parent()) {
                if (kinematic.contains(up)) return;
            }
            const btVector3 speed = speeds.SpeedOf(body.getUserIndex3()).value_or(body.getLinearVelocity());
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
        starts_ += physics_.FindContactStarts();
    }
    long starts() const { return starts_; }

private:
    struct Mover {
        engine::Transform* transform;
        glm::vec3 speed;
    };
    engine::World& world_;
    engine::PhysicsWorld& physics_;
    std::vector<Mover> movers_;
    long starts_ = 0;
};

constexpr int BareWarmUpFrames = 600;
constexpr int BlockFrames = 30;
// Six frames are five physics steps: the speeds are learnt over one whole cycle, and every block is
// whole cycles, so that every round starts on the same footing.
constexpr int SamplingFrames = 6;
constexpr int FrameSettlingFrames = 6;
// Steps a new plain world takes before it is timed: its first step makes every pair, manifold and
// contact, which the engine's world, long in play, made long ago.
constexpr int BareSettlingSteps = 3;
constexpr int Rounds = 24;

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// Each round times a block of whole frames, one of the plain world's steps and one of the engine's
// physics steps (the two step blocks in turns first), so that the load of the machine falls on all
// three alike; the ratios are taken within each round, and their median and quartiles reported.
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
    std::vector<double> frameSteps, bareSteps, engineSteps, physicsRatios, frameRatios, physicsCpuRatios, frameCpuRatios;
    double stepsPerFrame = 0.0, bodies = 0.0, enginePairs = 0.0, barePairs = 0.0;
    double engineTouching = 0.0, bareTouching = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            // Untimed: the blocks before carried the bodies on at constant speed, away from where
            // their paths and carts put them, and filled the caches with the plain world; the first
            // frames after them put everything back. The plain world settles too (below).
            for (int i = 0; i < FrameSettlingFrames; ++i) {
                play.BeforeFrame();
                world.Step();
            }
            const long stepsBefore = steps.steps;
            // Only World::Step is timed: the scene's own upkeep between frames (sending recycled
            // zombies back, dropping vehicles) stands in for a player and is no part of a frame.
            double frameTime = 0.0, frameCpu = 0.0;
            for (int i = 0; i < BlockFrames; ++i) {
                play.BeforeFrame();
                const auto frame = Clock::now();
                const double frameStartCpu = ThreadCpuMicroseconds();
                world.Step();
                frameTime += MicrosecondsSince(frame);
                frameCpu += ThreadCpuMicroseconds() - frameStartCpu;
            }
            const long framePhysicsSteps = std::max(steps.steps - stepsBefore, 1L);

            // Untimed: a whole cycle of frames, to learn the speeds the bodies move at.
            steps.StartSampling();
            for (int i = 0; i < SamplingFrames; ++i) {
                play.BeforeFrame();
                world.Step();
            }
            steps.StopSampling();

            BareWorld bare(physics, steps);
            for (int i = 0; i < BareSettlingSteps; ++i) bare.Step(engine::Clock::FixedStep);
            EnginePhysicsSteps engineSide(world, physics, steps);
            double bareTime = 0.0, engineTime = 0.0, bareCpu = 0.0, engineCpu = 0.0;
            const auto timeBare = [&] {
                const auto start = Clock::now();
                const double startCpu = ThreadCpuMicroseconds();
                for (int i = 0; i < BlockFrames; ++i) bare.Step(engine::Clock::FixedStep);
                bareTime = MicrosecondsSince(start);
                bareCpu = ThreadCpuMicroseconds() - startCpu;
            };
            const auto timeEngine = [&] {
                const auto start = Clock::now();
                const double startCpu = ThreadCpuMicroseconds();
                for (int i = 0; i < BlockFrames; ++i) engineSide.Step(engine::Clock::FixedStep);
                engineTime = MicrosecondsSince(start);
                engineCpu = ThreadCpuMicroseconds() - startCpu;
            };
            if (round % 2 == 0) {
                timeBare();
                timeEngine();
            } else {
                timeEngine();
                timeBare();
            }

            frameSteps.push_back(frameTime / static_cast<double>(framePhysicsSteps));
            bareSteps.push_back(bareTime / BlockFrames);
            engineSteps.push_back(engineTime / BlockFrames);
            physicsRatios.push_back(engineSteps.back() / bareSteps.back());
            frameRatios.push_back(frameSteps.back() / bareSteps.back());
            physicsCpuRatios.push_back(engineCpu / bareCpu);
            frameCpuRatios.push_back(frameCpu / static_cast<double>(framePhysicsSteps) / (bareCpu / BlockFrames));
            stepsPerFrame += static_cast<double>(framePhysicsSteps) / BlockFrames;
            bodies += static_cast<double>(bare.bodyCount());
            barePairs += static_cast<double>(bare.pairCount());
            enginePairs += static_cast<double>(physics.broadphasePairCount());
            bareTouching += static_cast<double>(bare.touchingCount());
            engineTouching += static_cast<double>(physics.touchingPairCount());
        }
    }
    const auto rounds = static_cast<double>(physicsRatios.size());
    state.counters["bare_step_us"] = Quantile(bareSteps, 0.5);
    state.counters["engine_physics_step_us"] = Quantile(engineSteps, 0.5);
    state.counters["frame_per_physics_step_us"] = Quantile(frameSteps, 0.5);
    state.counters["physics_ratio"] = Quantile(physicsRatios, 0.5);
    state.counters["physics_ratio_q1"] = Quantile(physicsRatios, 0.25);
    state.counters["physics_ratio_q3"] = Quantile(physicsRatios, 0.75);
    state.counters["frame_ratio"] = Quantile(frameRatios, 0.5);
    state.counters["frame_ratio_q1"] = Quantile(frameRatios, 0.25);
    state.counters["frame_ratio_q3"] = Quantile(frameRatios, 0.75);
    // The same ratios in the time the thread ran (quartiles in the same order).
    state.counters["physics_cpu_ratio"] = Quantile(physicsCpuRatios, 0.5);
    state.counters["physics_cpu_ratio_q1"] = Quantile(physicsCpuRatios, 0.25);
    state.counters["physics_cpu_ratio_q3"] = Quantile(physicsCpuRatios, 0.75);
    state.counters["frame_cpu_ratio"] = Quantile(frameCpuRatios, 0.5);
    state.counters["frame_cpu_ratio_q1"] = Quantile(frameCpuRatios, 0.25);
    state.counters["frame_cpu_ratio_q3"] = Quantile(frameCpuRatios, 0.75);
    state.counters["physics_steps_per_frame"] = stepsPerFrame / rounds;
    state.counters["bodies"] = bodies / rounds;
    state.counters["engine_pairs"] = enginePairs / rounds;
    state.counters["bare_pairs"] = barePairs / rounds;
    state.counters["engine_touching"] = engineTouching / rounds;
    state.counters["bare_touching"] = bareTouching / rounds;
}

BENCHMARK(AgainstBareBullet)->Args({2000, 500})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
