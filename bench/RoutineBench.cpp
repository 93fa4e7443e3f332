// Many routines started and finished: cost per routine and heap allocations per routine once the
// frame pool and wait lists are warm.
#include <benchmark/benchmark.h>

#include "engine/core/Instantiate.h"
#include "engine/routine/Routine.h"
#include "engine/time/World.h"
#include "testkit/AllocationCounter.h"

namespace {

class Host final : public engine::Behaviour {};

engine::Routine TwoFrames(int& finished) {
    co_await engine::NextFrame{};
    co_await engine::Seconds{0.0f};
    ++finished;
}

void StartAndFinish(benchmark::State& state) {
    engine::World world;
    Host& host = world.scene().CreateObject("host").AddComponent<Host>();
    const int count = static_cast<int>(state.range(0));
    int finished = 0;
    auto round = [&] {
        for (int i = 0; i < count; ++i) host.StartRoutine(TwoFrames(finished));
        world.StepFrames(3);
    };
    round();  // warm up the frame pool and the wait lists
    const std::size_t before = testkit::AllocationCount();
    for (auto _ : state) round();
    const std::size_t allocations = testkit::AllocationCount() - before;
    const double routines = static_cast<double>(count) * static_cast<double>(state.iterations());
    state.counters["allocations_per_routine"] = static_cast<double>(allocations) / routines;
    state.counters["ns_per_routine"] = benchmark::Counter(routines, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                          benchmark::Counter::kIs1000);
    if (finished != count * (static_cast<int>(state.iterations()) + 1)) state.SkipWithError("routines did not finish");
}

BENCHMARK(StartAndFinish)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
