// 10,000 running tweens advanced frame by frame: time per frame and heap allocations per frame
// once the pool has warmed up (the target is none).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/time/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "testkit/AllocationCounter.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// Endless yoyo moves, scales and rotations of different lengths, like pulsing hints and bobbing
// pickups, one per object.
void StartEndlessTweens(engine::World& world, int count) {
    engine::TweenRunner::Of(world).Reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::Transform& transform = world.scene().CreateObject("Mover").transform();
        const float duration = 0.5f + 0.1f * static_cast<float>(i % 7);
        engine::Tween tween;
        switch (i % 3) {
            case 0: tween = engine::Tweens::MoveTo(transform, {1.0f, 2.0f, 3.0f}, duration); break;
            case 1: tween = engine::Tweens::ScaleTo(transform, 1.5f, duration); break;
            default: tween = engine::Tweens::RotateTo(transform, glm::vec3(0.0f, 90.0f, 0.0f), duration); break;
        }
        tween.SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void ReportAllocations(benchmark::State& state, std::size_t allocationsBefore, std::int64_t frames) {
    const std::size_t allocations = testkit::AllocationCount() - allocationsBefore;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
}

// Advances the runner once per benchmark iteration, counting the allocations made meanwhile.
void MeasureAdvance(benchmark::State& state, engine::World& world, engine::TweenRunner& runner) {
    const std::size_t before = testkit::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        runner.Advance(world, FrameSeconds);
        ++frames;
    }
    ReportAllocations(state, before, frames);
    state.counters["running_tweens"] = static_cast<double>(runner.ActiveCount());
}

void BM_AdvanceRunningTweens(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    StartEndlessTweens(world, count);
    engine::TweenRunner& runner = engine::TweenRunner::Of(world);
    for (int frame = 0; frame < 120; ++frame) runner.Advance(world, FrameSeconds);  // warm-up

    MeasureAdvance(state, world, runner);
}

// Short tweens that each start the next from their completion callback, so every frame some
// tweens end and others take their pool slots.
void BM_AdvanceChainedTweens(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    engine::TweenRunner& runner = engine::TweenRunner::Of(world);
    runner.Reserve(static_cast<std::size_t>(count) * 2);

    struct Chain {
        engine::Ref<engine::Transform> transform;
        float duration = 0.0f;
        bool outward = true;
        void Next() {
            outward = !outward;
            engine::Tweens::MoveTo(*transform, outward ? glm::vec3(4.0f, 0.0f, 0.0f) : glm::vec3(0.0f), duration)
                .OnComplete([this] { Next(); });
        }
    };
    std::vector<Chain> chains(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Chain& chain = chains[static_cast<std::size_t>(i)];
        chain.transform = world.scene().CreateObject("Runner").transform();
        chain.duration = 0.2f + 0.05f * static_cast<float>(i % 11);
        chain.Next();
    }
    for (int frame = 0; frame < 120; ++frame) runner.Advance(world, FrameSeconds);

    MeasureAdvance(state, world, runner);
}

// The same running tweens inside whole world frames, to see the tween share of a frame.
void BM_WorldStepWithRunningTweens(benchmark::State& state) {
    engine::World world;
    StartEndlessTweens(world, static_cast<int>(state.range(0)));
    world.StepFrames(120, FrameSeconds);

    const std::size_t before = testkit::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step(FrameSeconds);
        ++frames;
    }
    ReportAllocations(state, before, frames);
}

}  // namespace

BENCHMARK(BM_AdvanceRunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceChainedTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldStepWithRunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
