// The board in play: 200 vehicles bought, merged and sent down three lanes by a scripted player, over
// about three simulated minutes, every gesture going through the pointer as a finger's would.
// Measures the frame cost and the heap allocations per frame once play has warmed up. Allocations in
// frames in which a pool had to make a new object, or handed one of its objects out for the first
// time, and in the frame after (its first frame: its components start and fill their listener
// lists for the first time), are reported apart: bringing a new pool object into play is the one
// allocation play is allowed. The test of steady play (tests/game/board) checks the same count.
#include <benchmark/benchmark.h>

#include "testkit/AllocationCounter.h"
#include "testkit/BoardPlay.h"
#include "testkit/SteadyScene.h"

namespace {

constexpr int WarmUpFrames = 1200;     // 20 s: every kind of gesture and a full lane run
constexpr int MeasuredFrames = 10800;  // 3 min

void BoardPlay(benchmark::State& state) {
    testkit::BoardPlay play;
    testkit::SteadyFrameMeter meter(play, &testkit::AllocationCount);
    meter.WarmUp(WarmUpFrames);
    for (auto _ : state) meter.PlayFrame();

    const testkit::SteadyFrameCount& count = meter.count();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(count.allocations) / frames;
    state.counters["frames_with_allocations"] = static_cast<double>(count.framesWithAllocations);
    state.counters["pool_objects_made"] = static_cast<double>(count.pooledObjectsMade);
    state.counters["first_lives"] = static_cast<double>(count.firstLives);
    state.counters["new_object_allocations"] = static_cast<double>(count.newObjectAllocations);
    state.counters["purchases"] = play.purchases();
    state.counters["merges"] = play.merges();
    state.counters["lane_drops"] = play.laneDrops();
}

BENCHMARK(BoardPlay)->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
