// A frame over many behaviours: what dispatching the per-frame hooks costs per behaviour.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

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

// A whole frame over the spinners against a plain loop of virtual calls over the same objects (so
// allocated the same way), in alternating blocks in one process: what the frame adds to the calls.
void FrameAgainstPlainCalls(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int BlockFrames = 20;
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Behaviour*> plain;
    plain.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) plain.push_back(&world.scene().CreateObject("b").AddComponent<Spinner>());
    world.StepFrames(3);
    double frameSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int frame = 0; frame < BlockFrames; ++frame) world.Step();
        const auto middle = Clock::now();
        for (int frame = 0; frame < BlockFrames; ++frame) {
            for (engine::Behaviour* behaviour : plain) behaviour->OnUpdate();
            benchmark::ClobberMemory();
        }
        const auto end = Clock::now();
        frameSeconds += std::chrono::duration<double>(middle - start).count();
        plainSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double blocks = static_cast<double>(state.iterations()) * BlockFrames;
    state.counters["frame_us"] = frameSeconds / blocks * 1e6;
    state.counters["plain_calls_us"] = plainSeconds / blocks * 1e6;
    state.counters["frame_to_plain"] = frameSeconds / plainSeconds;
}

BENCHMARK(FrameAgainstPlainCalls)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
