/*
 * Steps a simulated world frame by frame to check actions that are put off by time, by a condition
 * or by a physics step, and the shared pool that lends out their waits. Scheduling a timed action
 * takes a wait from one of two stacks, one for scaled game time and one for real time, and a wait
 * goes back once its time is found reached. The idle and made counts show that traffic from
 * outside. The pool is static and outlives a test, so the fixture resets it before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/time/World.h"
#include "game/runtime/BehaviourExtensions.h"
#include "game/runtime/WaitPool.h"

namespace {

using game::BehaviourExtensions;
using game::WaitPool;

class Host final : public engine::Behaviour {};

class DeferredActions : public ::testing::Test {
protected:
    // Without the reset, waits taken or left behind by an earlier test would shift the idle counts
    // expected here.
    void SetUp() override { WaitPool::Reset(); }

    engine::World world;
    // Built from world, so it has to be declared after it: members are initialised in declaration
    // order.
    Host& host = world.scene().CreateObject("host").AddComponent<Host>();
    int runs = 0;
};

TEST_F(DeferredActions, TheStacksStartWithFourWaitsEachAndGrowOnDemand) {
    EXPECT_EQ(WaitPool::GameTimeIdleCount(), 4u);
    EXPECT_EQ(WaitPool::RealTimeIdleCount(), 4u);
    std::vector<engine::CustomWait*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(WaitPool::Wait(1.0f));
    EXPECT_EQ(WaitPool::GameTimeIdleCount(), 0u);
    EXPECT_EQ(WaitPool::RealTimeIdleCount(), 4u);
    // The game-time stack is empty by now, so this call has to produce an object that none of the
    // four callers holds.
    engine::CustomWait* fifth = WaitPool::Wait(1.0f);
    for (engine::CustomWait* wait : taken) EXPECT_NE(wait, fifth);
    // Each goes back when its time is first found reached, so the stack grows to five.
    world.StepFrames(70);
    // No routine drives these waits, so the test polls them by hand. The poll itself puts a wait
    // back, which is why the count is read after it.
    for (engine::CustomWait* wait : taken) EXPECT_FALSE(wait->KeepWaiting());
    EXPECT_FALSE(fifth->KeepWaiting());
    EXPECT_EQ(WaitPool::GameTimeIdleCount(), 5u);
}

TEST_F(DeferredActions, RealTimeWaitsFireUnderTimeScaleZeroAndGameTimeWaitsDoNot) {
    world.SetTimeScale(0.0);
    int real = 0;
    int game = 0;
    // The last argument chooses the clock: true ignores the time scale and uses real time, false
    // uses game time.
    BehaviourExtensions::DoAfterTime(host, 0.5f, [&] { ++real; }, true);
    BehaviourExtensions::DoAfterTime(host, 0.5f, [&] { ++game; }, false);
    world.StepFrames(40);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    world.SetTimeScale(1.0);
    // Game time stood still during the first 40 frames, so the delay still has its full 0.5
    // seconds to run.
    world.StepFrames(40);
    EXPECT_EQ(game, 1);
}

TEST_F(DeferredActions, AZeroTimeRunsAtTheFirstTestWithItsWaitAlreadyBack) {
    std::size_t idleWhenRun = 0;
    BehaviourExtensions::DoAfterTime(host, 0.0f, [&] {
        ++runs;
        // Read inside the action to fix the order: the count is 3 while the wait is out and
        // already 4 here, so the wait goes back before the action is called and the action could
        // reuse it.
        idleWhenRun = WaitPool::RealTimeIdleCount();
    });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(WaitPool::RealTimeIdleCount(), 3u);
    world.Step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(idleWhenRun, 4u);
}

TEST_F(DeferredActions, AConditionAlreadyTrueRunsOneFrameLater) {
    BehaviourExtensions::DoAfterCondition(host, [] { return true; }, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    world.Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(DeferredActions, AConditionIsTestedOncePerFrameUntilItHolds) {
    int tests = 0;
    // The condition holds on its third test only. Two frames give two tests and no run; if testing
    // went on after success, the counter would end above 3 after five frames.
    BehaviourExtensions::DoAfterCondition(host, [&] { return ++tests == 3; }, [&] { ++runs; });
    world.StepFrames(2);
    EXPECT_EQ(runs, 0);
    world.StepFrames(3);
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(runs, 1);
}

TEST_F(DeferredActions, AMissingConditionIsReportedNotFatal) {
    engine::ScopedLogCapture capture;
    BehaviourExtensions::DoAfterCondition(host, {}, [&] { ++runs; });
    // Two frames rather than one, so that an exception repeated on each frame would raise the
    // count above one.
    world.StepFrames(2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(capture.Count(engine::LogKind::Exception), 1u);
}

TEST_F(DeferredActions, StoppingBeforeTheDelayDropsTheActionAndItsWait) {
    const auto handle = BehaviourExtensions::DoAfterTime(host, 1.0f, [&] { ++runs; }, false);
    EXPECT_EQ(WaitPool::GameTimeIdleCount(), 3u);
    host.StopRoutine(handle);
    world.StepFrames(90);
    EXPECT_EQ(runs, 0);
    // Still 3 after 90 frames: a stopped routine no longer polls its wait, and polling is what
    // returns it.
    EXPECT_EQ(WaitPool::GameTimeIdleCount(), 3u);
}

// One row per clock. The function pointers let a single test body read the counters of either
// stack.
struct StoppedWaitCase {
    const char* name;
    bool ignoreTimeScale;
    std::size_t (*idle)();
    std::size_t (*made)();
};

class StoppedWait : public DeferredActions, public ::testing::WithParamInterface<StoppedWaitCase> {};

// A routine stopped before its delay never gives its wait back to the stack (the stack stays one
// smaller), but the pool keeps the object and hands it out again before it makes a new one: play
// that stops waiting routines (a level ending while its dead zombies wait) does not grow the pool.
TEST_P(StoppedWait, IsHandedOutAgainBeforeANewWaitIsMade) {
    const StoppedWaitCase& test = GetParam();
    const std::size_t idle = test.idle();
    const std::size_t made = test.made();
    // Adding 100 makes a run of the stopped action stand out: with four idle waits the total would
    // be 104 instead of 4.
    host.StopRoutine(BehaviourExtensions::DoAfterTime(host, 1.0f, [&] { runs += 100; }, test.ignoreTimeScale));
    EXPECT_EQ(test.idle(), idle - 1);
    // Starts one more action than the stack has waits left. After a reset that is four starts
    // against three waits, so the fourth has to take the abandoned one for the made count to stay
    // put.
    for (std::size_t i = 0; i < idle; ++i) BehaviourExtensions::DoAfterTime(host, 0.5f, [&] { ++runs; }, test.ignoreTimeScale);
    EXPECT_EQ(test.made(), made);
    EXPECT_EQ(test.idle(), 0u);
    world.StepFrames(40);
    EXPECT_EQ(runs, static_cast<int>(idle));
    // The reused wait is polled to its end this time, so the stack is back at its full size.
    EXPECT_EQ(test.idle(), idle);
}

INSTANTIATE_TEST_SUITE_P(BothClocks, StoppedWait,
                         ::testing::Values(StoppedWaitCase{"GameTime", false, &WaitPool::GameTimeIdleCount,
                                                           &WaitPool::GameTimeMadeCount},
                                           StoppedWaitCase{"RealTime", true, &WaitPool::RealTimeIdleCount,
                                                           &WaitPool::RealTimeMadeCount}),
                         [](const auto& wait) { return std::string(wait.param.name); });

TEST_F(DeferredActions, MissingActionsAreAllowed) {
    // An empty action must not keep the routine alive: both routines have to reach their end
    // within the five frames.
    const auto afterStep = BehaviourExtensions::DoAfterPhysicsStep(host, {});
    const auto afterWait = BehaviourExtensions::DoAfterWait(host, engine::Seconds{0.05f}, {});
    world.StepFrames(5);
    EXPECT_FALSE(world.Routines().IsRunning(afterStep));
    EXPECT_FALSE(world.Routines().IsRunning(afterWait));
}

TEST_F(DeferredActions, AfterPhysicsStepWaitsForTheNextStep) {
    world.Step(0.01);
    BehaviourExtensions::DoAfterPhysicsStep(host, [&] { ++runs; });
    // Time since the start adds up to 0.01, 0.015 and then 0.025 seconds. No physics step may fall
    // in this second frame, and one must fall in the third.
    world.Step(0.005);
    EXPECT_EQ(runs, 0);
    world.Step(0.01);
    EXPECT_EQ(runs, 1);
}

}  // namespace
