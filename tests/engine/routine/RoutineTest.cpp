/*
 * Drives coroutines through a world stepped by hand and checks in which frame the different waits
 * let them go on. A routine starts on the fixture's host, runs inside StartRoutine up to its first
 * co_await, and is resumed later from the world's steps. The steps it notes carry the frame
 * number, so an expected string such as next@2 fixes both order and timing. Later tests cover the
 * ways a routine can end early and count pool chunks and heap allocations. Objects passed to a
 * routine by reference must outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/routine/FramePool.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "testkit/AllocationCounter.h"

namespace {

class Host final : public engine::Behaviour {};

// Notes the frame number at which each step of a routine ran.
struct Trace {
    std::vector<std::string> steps;
    void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(engine::Time::frameCount())); }
};

class Routines : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it: routines still suspended when the
    // world goes hold references to it.
    Trace trace;
    engine::World world;
    Host& host = world.scene().CreateObject("host").AddComponent<Host>();
};

engine::Routine WaitNextFrame(Trace& trace) {
    trace.Mark("begin");
    co_await engine::NextFrame{};
    trace.Mark("next");
    co_await engine::NextFrame{};
    trace.Mark("again");
}

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenOneFrameAtATime) {
    world.Step();  // frame 1
    host.StartRoutine(WaitNextFrame(trace));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin@1"}));
    world.StepFrames(2);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin@1", "next@2", "again@3"}));
}

engine::Routine WaitSeconds(Trace& trace, float seconds) {
    co_await engine::Seconds{seconds};
    trace.Mark("game");
}
engine::Routine WaitRealSeconds(Trace& trace, float seconds) {
    co_await engine::RealSeconds{seconds};
    trace.Mark("real");
}

// Both waits are 0.09 s and the frames 0.02 s, so a running clock reaches the wait in its fifth
// frame (4 * 0.02 = 0.08, 5 * 0.02 = 0.10). At scale 0 only the real clock runs, hence real@5. The
// game wait has gained nothing by then, needs five more frames at scale 1, and ends in frame 10.
TEST_F(Routines, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    world.SetTimeScale(0.0);
    host.StartRoutine(WaitSeconds(trace, 0.09f));
    host.StartRoutine(WaitRealSeconds(trace, 0.09f));
    world.StepFrames(4, 0.02);
    EXPECT_TRUE(trace.steps.empty());
    world.Step(0.02);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"real@5"}));
    world.SetTimeScale(1.0);
    world.StepFrames(4, 0.02);
    EXPECT_EQ(trace.steps.size(), 1u);
    world.Step(0.02);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"real@5", "game@10"}));
}

// The flag is captured by reference, so the condition sees later changes; the bool must live until
// the wait is over.
engine::Routine WaitUntil(Trace& trace, const bool& flag) {
    co_await engine::Until([&flag] { return flag; });
    trace.Mark("until");
}

TEST_F(Routines, UntilResumesInTheFirstFrameItsConditionHolds) {
    bool flag = false;
    host.StartRoutine(WaitUntil(trace, flag));
    world.StepFrames(3);
    EXPECT_TRUE(trace.steps.empty());
    flag = true;
    world.Step();
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"until@4"}));
}

class CountdownWait final : public engine::CustomWait {
public:
    int asked = 0;
    int remaining;
    explicit CountdownWait(int answers) : remaining(answers) {}
    // Counts the question, then compares before decrementing: with 2 the answers are true, true,
    // false, so the wait ends at the third question.
    bool KeepWaiting() override {
        ++asked;
        return remaining-- > 0;
    }
};

engine::Routine WaitCustom(Trace& trace, CountdownWait& wait) {
    co_await wait;
    trace.Mark("custom");
}

TEST_F(Routines, CustomWaitsAreAskedOncePerFrame) {
    CountdownWait wait(2);
    host.StartRoutine(WaitCustom(trace, wait));
    // Two frames, two questions: starting the routine does not ask the wait, or asked would be 3
    // here.
    world.StepFrames(2);
    EXPECT_EQ(wait.asked, 2);
    EXPECT_TRUE(trace.steps.empty());
    world.Step();
    EXPECT_EQ(wait.asked, 3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"custom@3"}));
}

engine::Routine WaitEndOfFrame(Trace& trace) {
    co_await engine::EndOfFrame{};
    trace.Mark("end");
    co_await engine::EndOfFrame{};
    trace.Mark("end");
}

// The routine starts between frames 1 and 2, so its first wait ends at the close of frame 2. The
// second wait begins in that same pass and must hold until frame 3 rather than resume again at
// once.
TEST_F(Routines, EndOfFrameResumesInTheSameFrameThenTheNext) {
    world.Step();
    host.StartRoutine(WaitEndOfFrame(trace));
    world.Step();
    world.Step();
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"end@2", "end@3"}));
}

engine::Routine WaitPhysics(Trace& trace) {
    co_await engine::NextPhysicsStep{};
    trace.Mark("physics");
}

TEST_F(Routines, PhysicsStepWaitsOutlastFramesWithoutAStep) {
    host.StartRoutine(WaitPhysics(trace));
    world.Step(0.01);  // no physics step yet
    EXPECT_TRUE(trace.steps.empty());
    // Together the two short frames make up enough time for a physics step, so the wait ends in
    // frame 2.
    world.Step(0.01);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"physics@2"}));
}

engine::Routine Forever(Trace& trace) {
    while (true) {
        co_await engine::NextFrame{};
        trace.Mark("tick");
    }
}

TEST_F(Routines, EndWithTheirBehavioursDisablingOrDestructionOrThroughTheirHandle) {
    const auto first = host.StartRoutine(Forever(trace));
    world.Step();
    EXPECT_EQ(trace.steps.size(), 1u);
    host.enabled(false);
    EXPECT_FALSE(world.Routines().IsRunning(first));
    host.enabled(true);
    world.Step();
    EXPECT_EQ(trace.steps.size(), 1u);  // re-enabling does not bring it back

    const auto second = host.StartRoutine(Forever(trace));
    // Stopped before its first frame, so the number of ticks stays at the one left by the first
    // routine.
    host.StopRoutine(second);
    world.Step();
    EXPECT_EQ(trace.steps.size(), 1u);

    const auto third = host.StartRoutine(Forever(trace));
    engine::Destroy(host.sceneObject());
    // Destruction is carried out by the time this step ends; the handle can still be asked about
    // its routine.
    world.Step();
    EXPECT_FALSE(world.Routines().IsRunning(third));
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(Routines, DoNotStartOnADisabledBehaviour) {
    engine::ScopedLogCapture capture;
    host.enabled(false);
    EXPECT_FALSE(host.StartRoutine(Forever(trace)).IsValid());
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

// Takes self by reference because the handle is only assigned once StartRoutine has returned,
// after this body has reached its first wait. By the time it is read in the next frame it names
// this routine.
engine::Routine StopsItself(Trace& trace, Host& host, engine::RoutineHandle& self) {
    co_await engine::NextFrame{};
    host.StopRoutine(self);
    trace.Mark("after stop");  // runs on to the next wait, then ends there
    co_await engine::NextFrame{};
    trace.Mark("never");
}

TEST_F(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
    engine::RoutineHandle self;
    self = host.StartRoutine(StopsItself(trace, host, self));
    world.StepFrames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"after stop@1"}));
    EXPECT_FALSE(world.Routines().IsRunning(self));
}

engine::Routine Throws() {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

// The exception leaves the coroutine body during world.Step but does not come out of Step, which
// would fail the test; it turns up in the log as an Exception entry.
TEST_F(Routines, AnEscapingExceptionIsLoggedAndEndsTheRoutine) {
    engine::ScopedLogCapture capture;
    const auto handle = host.StartRoutine(Throws());
    world.Step();
    EXPECT_FALSE(world.Routines().IsRunning(handle));
    EXPECT_TRUE(capture.Contains(engine::LogKind::Exception, "boom"));
}

TEST_F(Routines, FramesComeFromThePoolOnceWarm) {
    for (int i = 0; i < 100; ++i) host.StartRoutine(WaitNextFrame(trace));
    // Two waits take two frames, so after three all hundred have finished and given their frames
    // back before the chunks are counted.
    world.StepFrames(3);
    const std::size_t chunks = engine::FramePool::ChunksAllocated();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 100; ++i) host.StartRoutine(WaitNextFrame(trace));
        world.StepFrames(3);
    }
    EXPECT_EQ(engine::FramePool::ChunksAllocated(), chunks);
}

// Waits once in the list `kind` names (0 next frame, 1 end of frame, 2 physics step).
engine::Routine WaitOnceIn(int kind, int& resumed) {
    if (kind == 0) {
        co_await engine::NextFrame{};
    } else if (kind == 1) {
        co_await engine::EndOfFrame{};
    } else {
        co_await engine::NextPhysicsStep{};
    }
    ++resumed;
}

TEST_F(Routines, AsManyRoutinesAsPlayHasSeenAllocateNothingWhateverTheyWaitFor) {
    constexpr int Most = 300;
    int resumed = 0;
    // Warm: play's most routines at once, their waits spread over the three lists.
    for (int i = 0; i < Most; ++i) host.StartRoutine(WaitOnceIn(i % 3, resumed));
    world.StepFrames(5);
    ASSERT_EQ(resumed, Most);
    std::vector<engine::RoutineHandle> handles;
    // Reserved before counting starts, so the push_back calls below do not allocate.
    handles.reserve(Most);

    const std::size_t before = testkit::AllocationCount();
    for (int kind = 0; kind < 3; ++kind) {
        // As many, all in one list.
        for (int i = 0; i < Most; ++i) host.StartRoutine(WaitOnceIn(kind, resumed));
        world.StepFrames(5);
    }
    // Stopped while waiting, and as many started again before the list's next pass: the stopped
    // ones' handles are still in the list beside the new ones.
    for (int i = 0; i < Most; ++i) handles.push_back(host.StartRoutine(WaitOnceIn(0, resumed)));
    for (const engine::RoutineHandle handle : handles) host.StopRoutine(handle);
    // At this point the next-frame list can hold 600 handles, though the warm-up put only 100 in
    // each list.
    for (int i = 0; i < Most; ++i) host.StartRoutine(WaitOnceIn(0, resumed));
    world.StepFrames(5);

    EXPECT_EQ(testkit::AllocationCount() - before, 0u);
    // 300 from the warm-up, 900 from the three rounds and 300 from the last start; the 300 stopped
    // ones do not count.
    EXPECT_EQ(resumed, 5 * Most);
}

// A wait that notes how it was used.
class NotedWait final : public engine::CustomWait {
public:
    bool keepWaiting = true;
    int abandoned = 0;
    bool KeepWaiting() override { return keepWaiting; }
    void Abandoned() override { ++abandoned; }
};

engine::Routine WaitOn(NotedWait& wait, int& resumed) {
    co_await wait;
    ++resumed;
}

// A wait is told when it will never be asked again because its routine was stopped while waiting
// on it (a pooled wait takes itself back then); a wait that ended as usual is not.
TEST_F(Routines, AWaitIsToldWhenItsRoutineStopsWhileWaitingOnIt) {
    Host& other = world.scene().CreateObject("other").AddComponent<Host>();
    NotedWait stopped;
    NotedWait ended;
    NotedWait ofDisabled;
    int resumed = 0;
    const engine::RoutineHandle handle = host.StartRoutine(WaitOn(stopped, resumed));
    host.StartRoutine(WaitOn(ended, resumed));
    other.StartRoutine(WaitOn(ofDisabled, resumed));
    world.StepFrames(2);
    // Two waits are cut short, one through the handle and one by disabling the owner; the third
    // ends by its own answer, so only its routine adds to resumed.
    host.StopRoutine(handle);
    other.enabled(false);
    ended.keepWaiting = false;
    world.StepFrames(2);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(stopped.abandoned, 1);
    EXPECT_EQ(ofDisabled.abandoned, 1);
    EXPECT_EQ(ended.abandoned, 0);
    host.StopRoutine(handle);  // stopped already: not told twice
    EXPECT_EQ(stopped.abandoned, 1);
}

}  // namespace
