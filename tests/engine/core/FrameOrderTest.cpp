/*
 * Pins down the order of a frame: start, physics steps, update, late update, end-of-frame
 * routines, and then the removal of destroyed objects. Behaviours and a routine write to one
 * shared log, and many cases compare the whole log, so an extra call fails as surely as a missing
 * one. Where setup would leave lines of its own, the log is cleared just before the step under
 * test. The remaining cases check when objects count as created, enabled, started or gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/routine/Routine.h"
#include "engine/time/World.h"
#include "support/CallLog.h"

namespace {

using test_support::CallLog;
using test_support::RecordingBehaviour;

// Records routine resumptions into the same log as the hooks.
engine::Routine EndOfFrameProbe(CallLog& log, engine::ObjectHandle watched) {
    co_await engine::EndOfFrame{};
    // Holds a handle instead of a reference, so it can ask whether the object still exists even
    // when it does not.
    log.Add("routine", engine::HandleTable::Resolve(watched) ? "end-of-frame, object alive" : "end-of-frame, object gone");
}

class FrameOrder : public test_support::RecordingWorld {};

// That creation and enabling come inside the call is AddComponentOnAnActiveObjectCreatesAndEnablesInTheCall.
TEST_F(FrameOrder, StartComesBeforeTheFirstPhysicsStepAndUpdatesFollow) {
    Make("a");
    world.Step(0.02);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:start", "a:physics", "a:update", "a:late"}));
}

TEST_F(FrameOrder, AddComponentOnAnActiveObjectCreatesAndEnablesInTheCall) {
    auto& object = world.scene().CreateObject("host");
    auto& behaviour = object.AddComponent<RecordingBehaviour>();
    EXPECT_TRUE(behaviour.IsCreated());
    EXPECT_TRUE(behaviour.isActiveAndEnabled());
    EXPECT_FALSE(behaviour.HasStarted());
}

TEST_F(FrameOrder, PhysicsStepsFollowTheFixedStepOfGameTime) {
    Make("a");
    world.Step(0.05);  // two whole steps fit, 0.01 s carries over
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "a:physics"), 2);
    log.Clear();
    world.Step(0.01);  // the carried time completes a third step
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "a:physics"), 1);
    log.Clear();
    // With game time stopped, 0.5 s of real time adds nothing towards a physics step, but the
    // frame itself still runs and brings its one update.
    world.SetTimeScale(0.0);
    world.Step(0.5);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "a:physics"), 0);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "a:update"), 1);
}

TEST_F(FrameOrder, DestroyedObjectsGoAfterEndOfFrameRoutines) {
    auto& doomed = Make("doomed");
    auto& runner = Make("runner");
    world.Step();
    log.Clear();
    // The routine runs on another behaviour, because it has to live on to the end of the frame in
    // which the watched object goes.
    runner.StartRoutine(EndOfFrameProbe(log, doomed.sceneObject().Handle()));
    engine::Destroy(doomed.sceneObject());
    EXPECT_TRUE(doomed.IsDestroyed());
    EXPECT_EQ(doomed.name(), "doomed");  // still answers for the rest of the frame
    world.Step();
    // The doomed object is skipped by the frame hooks but still exists for the end-of-frame routine.
    const std::vector<std::string> expected{"runner:physics", "runner:update", "runner:late", "routine:end-of-frame, object alive",
                                            "doomed:disable", "doomed:destroy"};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(FrameOrder, ADestroyedObjectReadsAsNullOnlyAfterTheFrameEnds) {
    auto& object = world.scene().CreateObject("target");
    // After the step the plain reference to the object must not be used any more, so the checks go
    // through this one, which turns null instead.
    const engine::Ref<engine::SceneObject> ref = object;
    engine::Destroy(object);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->IsDestroyed());
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(FrameOrder, DelayedDestroyWaitsForItsGameTime) {
    auto& object = world.scene().CreateObject("later");
    const engine::Ref<engine::SceneObject> ref = object;
    engine::Destroy(object, 0.1f);
    world.StepFrames(5);  // 0.083 s
    EXPECT_TRUE(ref);
    // Seven frames make about 0.117 s, past the 0.1 s asked for, so the object is gone by now.
    world.StepFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(FrameOrder, DisabledBehavioursGetNoFrameHooksAndStartWhenFirstEnabled) {
    auto& behaviour = Make("quiet");
    // Disabled before any step has run, so its start is still owed and comes in the first frame
    // after it is enabled.
    behaviour.enabled(false);
    log.Clear();
    world.StepFrames(2, 0.02);
    EXPECT_EQ(log.lines, (std::vector<std::string>{}));
    behaviour.enabled(true);
    world.Step(0.02);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"quiet:enable", "quiet:start", "quiet:physics", "quiet:update",
                                                   "quiet:late"}));
}

TEST_F(FrameOrder, DeactivatingAParentDisablesItsChildrenAndReactivatingEnablesThem) {
    auto& parent = world.scene().CreateObject("parent");
    auto& child = world.scene().CreateObject("child", &parent.transform());
    auto& behaviour = child.AddComponent<RecordingBehaviour>();
    // Attached after creation and enabling have already happened in AddComponent, so the log holds
    // only what the parent's changes cause.
    behaviour.log = &log;
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched by its parent, which is how reactivating the parent can
    // bring the child back.
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b:disable", "b:enable"}));
}

TEST_F(FrameOrder, ComponentsOfAnInactiveObjectAreCreatedOnFirstActivation) {
    auto& object = world.scene().CreateObject("sleeper");
    object.SetActive(false);
    auto& behaviour = object.AddComponent<RecordingBehaviour>();
    // Creation is still to come here, so unlike on an active object the log is in place in time to
    // record create and enable.
    behaviour.log = &log;
    EXPECT_FALSE(behaviour.IsCreated());
    object.SetActive(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b:create", "b:enable"}));
}

}  // namespace
