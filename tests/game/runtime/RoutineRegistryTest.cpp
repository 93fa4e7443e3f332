/*
 * Checks a static registry that runs routines under string keys. A start takes a pooled record,
 * files the routine under its key and lets the controller drive it; a stop looks the key up, ends
 * the routine and gives the record back. A key stays taken until it is stopped, even when its
 * routine has finished. The controller needs a pool registry to exist first, so the fixture
 * creates that before the controller.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/ScopedLogCapture.h"
#include "engine/routine/Routine.h"
#include "engine/time/World.h"
#include "game/pool/PoolManager.h"
#include "game/runtime/RoutineController.h"
#include "game/runtime/RoutineControllerExtensions.h"
#include "game/runtime/RoutineTypes.h"
#include "game/runtime/WaitPool.h"

namespace {

using game::RoutineController;

// Counts one step per frame for `frames` frames.
engine::Routine CountFrames(int& steps, int frames) {
    for (int i = 0; i < frames; ++i) {
        // Counts before suspending, so the counter moves as soon as the routine is first resumed
        // and zero means it was never resumed. The routine holds a reference, so the counter must
        // outlive its last step.
        ++steps;
        co_await engine::NextFrame{};
    }
}

// Lets a test run code from inside the update phase of a frame.
class Probe final : public engine::Behaviour {
public:
    std::function<void()> onUpdate;
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
};

class RoutineRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        game::WaitPool::Reset();
        // Has to come before the controller, which refuses starts when it finds no pool registry.
        world.scene().CreateObject("Pools").AddComponent<game::Pool::PoolManager>();
        controller = &world.scene().CreateObject("Routines").AddComponent<RoutineController>();
    }

    engine::World world;
    RoutineController* controller = nullptr;
    int first = 0;
    int second = 0;
};

TEST_F(RoutineRegistry, StartsWithTenPooledRecordsAndNothingRegistered) {
    EXPECT_TRUE(RoutineController::ActiveRoutines().empty());
    EXPECT_EQ(RoutineController::IdleRecordCount(), 10u);
    RoutineController::StartRoutine(CountFrames(first, 3), "a", false, game::RoutineTypes::App);
    // Guards the indexing below: with an empty list those reads would be out of range.
    ASSERT_EQ(RoutineController::ActiveRoutines().size(), 1u);
    EXPECT_EQ(RoutineController::ActiveRoutines()[0]->Type, "App");
    EXPECT_EQ(RoutineController::ActiveRoutines()[0]->HashKey, "a");
    EXPECT_EQ(RoutineController::IdleRecordCount(), 9u);
    EXPECT_TRUE(RoutineController::StopRoutine("a"));
    // Stopping returns the record: 10 idle, 9 while the routine is registered, then 10 again.
    EXPECT_EQ(RoutineController::IdleRecordCount(), 10u);
}

TEST_F(RoutineRegistry, AnEmptyKeyRunsNothingAndFindsNothing) {
    RoutineController::StartRoutine(CountFrames(first, 3), "");
    world.StepFrames(3);
    // Zero shows that the routine was not even begun, rather than begun and then dropped.
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(RoutineController::IsRoutineRunning(""));
    EXPECT_FALSE(RoutineController::StopRoutine(""));
    EXPECT_TRUE(RoutineController::ActiveRoutines().empty());
}

TEST_F(RoutineRegistry, ATakenKeyWithoutOverrideKeepsTheFirstRoutineAndNeverStepsTheSecond) {
    RoutineController::StartRoutine(CountFrames(first, 5), "key");
    RoutineController::StartRoutine(CountFrames(second, 5), "key");
    world.StepFrames(5);
    EXPECT_EQ(first, 5);
    // The rejected routine is not resumed once; even a single resume would have counted 1.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(RoutineController::ActiveRoutines().size(), 1u);
}

TEST_F(RoutineRegistry, OverrideRegistersTheSecondWhileTheFirstRunsOnUnregistered) {
    RoutineController::StartRoutine(CountFrames(first, 10), "key");
    // The third argument asks to take over the key. The first routine loses its registration but
    // is not stopped.
    RoutineController::StartRoutine(CountFrames(second, 10), "key", true);
    EXPECT_EQ(RoutineController::ActiveRoutines().size(), 1u);
    world.StepFrames(2);
    EXPECT_TRUE(RoutineController::StopRoutine("key"));
    // At this point the first counter is 3. Ten frames of work leave room for the four further
    // steps checked below, which end at 7.
    const int firstAtStop = first;
    const int secondAtStop = second;
    world.StepFrames(4);
    EXPECT_EQ(first, firstAtStop + 4);
    EXPECT_EQ(second, secondAtStop);
    // The first routine is still running, but no key leads to it any more, so the registry cannot
    // stop it.
    EXPECT_FALSE(RoutineController::StopRoutine("key"));
}

TEST_F(RoutineRegistry, AFinishedRoutineStaysRegisteredUntilStopped) {
    int runs = 0;
    RoutineController::DoAfterTime(0.1f, [&] { ++runs; }, "later");
    world.StepFrames(20);
    EXPECT_EQ(runs, 1);
    // The answer reports the registration and not activity: the action has run, yet the key still
    // counts as running.
    EXPECT_TRUE(RoutineController::IsRoutineRunning("later"));
    // A later start under the key is ignored while the finished one holds it.
    RoutineController::DoAfterTime(0.1f, [&] { ++runs; }, "later");
    world.StepFrames(20);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(RoutineController::StopRoutine("later"));
    // The first stop freed the key, so a second one finds nothing and reports false.
    EXPECT_FALSE(RoutineController::StopRoutine("later"));
    EXPECT_FALSE(RoutineController::IsRoutineRunning("later"));
}

TEST_F(RoutineRegistry, KeysDifferingInLetterCaseAreDifferentRegistrations) {
    RoutineController::StartRoutine(CountFrames(first, 5), "Key");
    RoutineController::StartRoutine(CountFrames(second, 5), "key");
    world.StepFrames(2);
    // Two frames give 3 because the start itself performs the first step and each frame adds one
    // more: 1 + 2.
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
    EXPECT_TRUE(RoutineController::StopRoutine("Key"));
    EXPECT_TRUE(RoutineController::IsRoutineRunning("key"));
    EXPECT_FALSE(RoutineController::IsRoutineRunning("KEY"));
}

TEST_F(RoutineRegistry, GameTimeDelaysWaitForTheTimeScaleAndRealTimeDelaysDoNot) {
    world.SetTimeScale(0.0);
    int game = 0;
    int real = 0;
    RoutineController::DoAfterTime(0.5f, [&] { ++game; }, "game");
    // The two flags at the end are the override, off here, and the choice of real time.
    RoutineController::DoAfterTime(0.5f, [&] { ++real; }, "real", false, true);
    // Twenty frames fall short of the 0.5 second delay and forty reach it, so the action is shown
    // to wait and not merely to run at some point.
    world.StepFrames(20);
    EXPECT_EQ(real, 0);
    world.StepFrames(20);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    world.SetTimeScale(1.0);
    world.StepFrames(40);
    EXPECT_EQ(game, 1);
}

TEST_F(RoutineRegistry, DoNextFrameRunsAtTheEndOfTheSameFrame) {
    int runs = 0;
    bool ranInUpdate = false;
    // Starts out true so that the check below fails if the update callback is never called.
    bool sawRunBeforeEndOfFrame = true;
    Probe& probe = world.scene().CreateObject("probe").AddComponent<Probe>();
    probe.onUpdate = [&] {
        // Updates may come again; the guard keeps the test to a single scheduled action.
        if (ranInUpdate) return;
        ranInUpdate = true;
        RoutineController::DoNextFrame([&] { ++runs; }, "frame");
        // Sampled right after scheduling, to show that the call does not run its action on the
        // spot.
        sawRunBeforeEndOfFrame = runs != 0;
    };
    world.Step();
    EXPECT_FALSE(sawRunBeforeEndOfFrame);
    // One frame was enough, so despite the name the action does not wait for the following frame.
    EXPECT_EQ(runs, 1);
}

TEST_F(RoutineRegistry, ADeclinedStartNeverRunsItsAction) {
    int runs = 0;
    RoutineController::DoNextFrame([&] { ++runs; }, "");
    RoutineController::StartRoutine(CountFrames(first, 5), "taken");
    RoutineController::DoNextFrame([&] { ++runs; }, "taken");
    // Even a zero delay gets no chance to run, since the taken key turns the start away first.
    game::RoutineControllerExtensions::DoAfterTime(0.0f, [&] { ++runs; }, "taken");
    world.StepFrames(3);
    EXPECT_EQ(runs, 0);
}

TEST_F(RoutineRegistry, TheExtensionsForwardToTheRegistry) {
    int runs = 0;
    game::RoutineControllerExtensions::DoAfterTime(0.05f, [&] { ++runs; }, "ext");
    // No type was passed, so this is the default one.
    EXPECT_EQ(RoutineController::ActiveRoutines()[0]->Type, "general");
    world.StepFrames(10);
    EXPECT_EQ(runs, 1);
    game::RoutineControllerExtensions::StopRoutine("ext");
    EXPECT_FALSE(RoutineController::IsRoutineRunning("ext"));
}

TEST_F(RoutineRegistry, RoutinesEndWithTheControllerAndANewControllerStartsEmpty) {
    RoutineController::StartRoutine(CountFrames(first, 100), "long");
    world.StepFrames(2);
    controller->enabled(false);
    const int atDisable = first;
    world.StepFrames(3);
    EXPECT_EQ(first, atDisable);
    // Disabling the controller halts its routines without clearing the registry, so a halted
    // routine still counts as running.
    EXPECT_TRUE(RoutineController::IsRoutineRunning("long"));
    // A new controller replaces the shared registry with an empty one, and the old key is gone.
    world.scene().CreateObject("Routines2").AddComponent<RoutineController>();
    EXPECT_FALSE(RoutineController::IsRoutineRunning("long"));
}

// Stands outside the fixture, whose setup would create the pool registry that has to be absent
// here.
TEST(RoutineRegistryWithoutPools, AControllerWithoutAPoolRegistryRefusesStartsWithAnError) {
    // Opened before the world, because the error is logged while the controller is being created.
    engine::ScopedLogCapture capture;
    engine::World world;
    world.scene().CreateObject("Routines").AddComponent<RoutineController>();
    EXPECT_EQ(capture.Count(engine::LogKind::Error), 1u);
    int steps = 0;
    RoutineController::StartRoutine(CountFrames(steps, 3), "key");
    world.StepFrames(3);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(RoutineController::IsRoutineRunning("key"));
}

}  // namespace
