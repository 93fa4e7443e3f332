// Where the time of a stress frame goes: the stress scene of testkit/EnemyPlay (2,000 shipped
// zombies walking long lanes, 500 vehicles of every level dropped onto them, crushing and being
// crushed, the scene replacing what leaves play) played frame after frame with the world's phase
// clock on. Each part of World::Step is reported in microseconds per frame, with the scene's own
// upkeep between frames (scene_upkeep_us), the physics (simulation with its syncs in and out, and
// contact delivery) and everything else in the frame (rest_us), which is what the frame costs
// beyond the physics step. StressBench compares the whole frame with a plain Bullet world.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/time/FramePhaseClock.h"
#include "engine/time/World.h"
#include "testkit/EnemyPlay.h"

namespace {

constexpr int WarmUpFrames = 1200;    // 20 s: the first dead are back in their pools, every kind of hit seen
constexpr int MeasuredFrames = 1800;  // 30 s

using Clock = std::chrono::steady_clock;

void StressFrameSplit(benchmark::State& state) {
    testkit::EnemyPlay::Load load;
    load.zombies = static_cast<int>(state.range(0));
    load.vehicles = static_cast<int>(state.range(1));
    testkit::EnemyPlay play(load);
    engine::World& world = play.world();
    for (int i = 0; i < WarmUpFrames; ++i) {
        play.BeforeFrame();
        world.Step();
    }

    engine::FramePhaseClock phases;
    world.MeasurePhases(&phases);
    double upkeepSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        play.BeforeFrame();
        upkeepSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        world.Step();
    }
    world.MeasurePhases(nullptr);

    const auto frames = static_cast<double>(phases.frames());
    const auto perFrame = [frames](double seconds) { return seconds * 1e6 / frames; };
    for (int i = 0; i < static_cast<int>(engine::FramePhase::Count); ++i) {
        const auto phase = static_cast<engine::FramePhase>(i);
        state.counters[std::string(engine::FramePhaseName(phase)) + "_us"] = perFrame(phases.seconds(phase));
    }
    const double physics = phases.seconds(engine::FramePhase::Simulation) + phases.seconds(engine::FramePhase::Contacts);
    state.counters["scene_upkeep_us"] = perFrame(upkeepSeconds);
    state.counters["physics_us"] = perFrame(physics);
    state.counters["rest_us"] = perFrame(phases.totalSeconds() - physics);
    state.counters["frame_us"] = perFrame(phases.totalSeconds() + upkeepSeconds);
    state.counters["physics_steps_per_frame"] =
        static_cast<double>(phases.runs(engine::FramePhase::Simulation)) / frames;
    state.counters["physics_step_behaviours"] = static_cast<double>(world.DispatchCount(0));
    state.counters["update_behaviours"] = static_cast<double>(world.DispatchCount(1));
    state.counters["late_update_behaviours"] = static_cast<double>(world.DispatchCount(2));
    state.counters["zombies_out"] = play.ZombiesOut();
    state.counters["vehicles_out"] = play.VehiclesOut();
}

BENCHMARK(StressFrameSplit)->Args({2000, 500})->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
