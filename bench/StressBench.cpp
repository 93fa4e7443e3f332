// Zombies and vehicles at scale: 2,000 of the shipped zombies walking three long lanes while 500
// vehicles of every level are dropped onto them, run, crush and are destroyed, the scene replacing
// what leaves play (testkit/EnemyPlay). Measures the frame cost, the heap allocations per frame in
// steady play, and how many objects the pools had to make after the warm-up. Frames that bring a
// pooled object into play for the first time (and the frame after) are counted apart: that is the
// one allocation play is allowed (testkit/SteadyScene.h). The steady-play test (tests/game/board)
// checks a smaller crowd of the same scene.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
