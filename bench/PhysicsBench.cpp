// Physics step cost with a crowd: 2,000 kinematic bodies moved by their transforms every frame
// (the way path carts and walkers move vehicles and zombies) among 500 dynamic balls that they keep
// pushing about, so that contacts start and end all the time. Reports the time per step and the
// heap allocations per step after warm-up: through operator new (engine code) and through Bullet's
// own allocator, and those of the contact bookkeeping on their own.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/World.h"
#include "testkit/AllocationCounter.h"

namespace {

// Bullet allocates through malloc, not operator new; count its allocations here.
std::atomic<std::size_t> bulletAllocations{0};
void* CountedBulletAllocate(std::size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* block) { std::free(block); }
[[maybe_unused]] const bool bulletCounted = [] {
    btAlignedAllocSetCustom(&CountedBulletAllocate, &BulletFree);
    return true;
}();

constexpr int KinematicColumns = 50;
constexpr int KinematicRows = 40;      // 2,000 kinematic boxes
constexpr int DynamicColumns = 25;
constexpr int DynamicRows = 20;        // 500 dynamic balls
constexpr float Spacing = 3.0f;
constexpr double Step = 0.02;
constexpr int WarmUpSteps = 250;       // five periods of the motion
constexpr float AngularSpeed = 2.0f * 3.14159265f;  // one sweep back and forth per second
constexpr float Sweep = 1.0f;                        // each box moves this far either way

// Counts what a game behaviour would hear, so that delivery does real work.
class ContactCounter : public engine::Behaviour {
public:
    int starts = 0;
    void OnCollisionStart(const engine::Collision& collision) override { starts += collision.contactCount(); }
    void OnTriggerEnter(engine::Collider&) override { ++starts; }
};

struct Crowd {
    engine::World world;
    std::vector<engine::Transform*> movers;
    std::vector<glm::vec3> homes;
    int frame = 0;

    Crowd() {
        auto& ground = world.scene().CreateObject("ground").AddComponent<engine::BoxCollider>();
        ground.size({400, 1, 400});
        ground.transform().position({0, -0.5f, 0});

        movers.reserve(KinematicColumns * KinematicRows);
        for (int x = 0; x < KinematicColumns; ++x) {
            for (int z = 0; z < KinematicRows; ++z) {
                engine::SceneObject& box = world.scene().CreateObject("mover");
                const glm::vec3 home(static_cast<float>(x) * Spacing, 0.5f, static_cast<float>(z) * Spacing);
                box.transform().position(home);
                box.AddComponent<engine::BoxCollider>();
                box.AddComponent<engine::Rigidbody>().isKinematic(true);
                movers.push_back(&box.transform());
                homes.push_back(home);
            }
        }
        // Balls in the gaps of the rows, which the boxes on either side reach as they sweep.
        for (int x = 0; x < DynamicColumns; ++x) {
            for (int z = 0; z < DynamicRows; ++z) {
                engine::SceneObject& ball = world.scene().CreateObject("ball");
                ball.transform().position({static_cast<float>(x) * Spacing * 2.0f + Spacing * 0.5f, 0.5f,
                                           static_cast<float>(z) * Spacing * 2.0f});
                ball.AddComponent<engine::SphereCollider>();
                ball.AddComponent<engine::Rigidbody>().mass(0.5f);
                ball.AddComponent<ContactCounter>();
            }
        }
        world.Step(0.0);  // first frame: starts, no physics step yet
        for (int i = 0; i < WarmUpSteps; ++i) StepOnce();
    }

    void MoveKinematics() {
        const float time = static_cast<float>(frame) * static_cast<float>(Step);
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float phase = static_cast<float>(i % 7);
            movers[i]->position(homes[i] + glm::vec3(Sweep * std::sin(AngularSpeed * time + phase), 0.0f, 0.0f));
        }
        ++frame;
    }

    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(world); }

    void StepOnce() {
        MoveKinematics();
        Physics().Simulate(world, Step);
        Physics().DeliverContacts(world);
    }
};

void BM_PhysicsStepCrowd(benchmark::State& state) {
    Crowd crowd;
    engine::PhysicsWorld& physics = crowd.Physics();
    std::size_t engineAllocations = 0;
    std::size_t contactAllocations = 0;
    std::size_t touchingPairs = 0;
    const std::size_t bulletBefore = bulletAllocations.load();
    for (auto _ : state) {
        crowd.MoveKinematics();
        const std::size_t beforeStep = testkit::AllocationCount();
        physics.Simulate(crowd.world, Step);
        const std::size_t beforeContacts = testkit::AllocationCount();
        physics.DeliverContacts(crowd.world);
        const std::size_t after = testkit::AllocationCount();
        engineAllocations += after - beforeStep;
        contactAllocations += after - beforeContacts;
        touchingPairs += physics.touchingPairCount();
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(engineAllocations) / steps;
    state.counters["contact_allocs_per_step"] = static_cast<double>(contactAllocations) / steps;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bulletAllocations.load() - bulletBefore) / steps;
    state.counters["touching_pairs"] = static_cast<double>(touchingPairs) / steps;
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_PhysicsStepCrowd)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A ray cast in the same crowd after the kinematic bodies moved: it brings the simulation up to
// date with every transform first, which is most of its cost.
void BM_RaycastAfterMoves(benchmark::State& state) {
    Crowd crowd;
    const engine::Ray down({60.0f, 10.0f, 60.0f}, {0.0f, -1.0f, 0.0f});
    engine::RaycastHit hit;
    std::size_t allocations = 0;
    for (auto _ : state) {
        crowd.MoveKinematics();
        const std::size_t before = testkit::AllocationCount();
        benchmark::DoNotOptimize(engine::Physics::Raycast(down, 100.0f, engine::LayerMask::Everything(), hit));
        allocations += testkit::AllocationCount() - before;
    }
    state.counters["allocs_per_ray"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAfterMoves)->Unit(benchmark::kMicrosecond);

// The usual case in a frame: rays cast after the physics step, with nothing moved since. The sync
// then only compares transforms.
void BM_RaycastNothingMoved(benchmark::State& state) {
    Crowd crowd;
    const engine::Ray down({60.0f, 10.0f, 60.0f}, {0.0f, -1.0f, 0.0f});
    engine::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Physics::Raycast(down, 100.0f, engine::LayerMask::Everything(), hit));
    }
}
BENCHMARK(BM_RaycastNothingMoved)->Unit(benchmark::kMicrosecond);

// A pooled vehicle or zombie going back to its pool and out again: its collider leaves the
// simulation and comes back.
void BM_PoolRoundTrip(benchmark::State& state) {
    Crowd crowd;
    engine::SceneObject& pooled = crowd.world.scene().CreateObject("pooled");
    pooled.transform().position({-20.0f, 0.5f, -20.0f});
    pooled.AddComponent<engine::BoxCollider>();
    pooled.AddComponent<engine::Rigidbody>().isKinematic(true);
    for (int i = 0; i < 10; ++i) {
        pooled.SetActive(false);
        pooled.SetActive(true);
    }
    std::size_t allocations = 0;
    const std::size_t bulletBefore = bulletAllocations.load();
    for (auto _ : state) {
        const std::size_t before = testkit::AllocationCount();
        pooled.SetActive(false);
        pooled.SetActive(true);
        allocations += testkit::AllocationCount() - before;
    }
    const auto trips = static_cast<double>(state.iterations());
    state.counters["allocs_per_trip"] = static_cast<double>(allocations) / trips;
    state.counters["bullet_allocs_per_trip"] = static_cast<double>(bulletAllocations.load() - bulletBefore) / trips;
}
BENCHMARK(BM_PoolRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
