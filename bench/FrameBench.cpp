// A frame over many behaviours: what dispatching the per-frame hooks costs per behaviour.
#include <benchmark/benchmark.h>

#include "engine/core/Instantiate.h"
#include "engine/time/World.h"
#include "testkit/AllocationCounter.h"

namespace {

class Spinner final : public engine::Behaviour {
public:
    float angle = 0.0f;
    void OnUpdate() override { angle += 1.0f; }
};

// Overrides nothing per frame: the frame should stop visiting it after the first pass.
class Idle final : public engine::Behaviour {};

template <class T>
void FrameOver(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.scene().CreateObject("b").AddComponent<T>();
    world.StepFrames(3);  // warm up: starts, unused hooks dropped
    const std::size_t before = testkit::AllocationCount();
    for (auto _ : state) world.Step();
    const std::size_t allocations = testkit::AllocationCount() - before;
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK_TEMPLATE(FrameOver, Spinner)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(FrameOver, Idle)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
