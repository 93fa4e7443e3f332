/*
 * Checks how an animator picks its current state from named triggers. A trigger carries the name
 * of the state it leads to; setting one only records it, and a later frame in which the animator
 * is enabled moves to that state and clears the trigger. Disabling, re-activating and cloning are
 * then tested for what becomes of the state and the triggers.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/scene/Animator.h"
#include "engine/time/World.h"

namespace {

class AnimatorStates : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& model = world.scene().CreateObject("Zombie");
    engine::Animator& animator = model.AddComponent<engine::Animator>();

    void SetUp() override {
        animator.states({"Walk", "SlowWalk", "Crawl", "Dance"});
        // One frame runs before the test body, so stateTime already stands at 1/60 s when a test
        // begins.
        world.Step();
    }
};

TEST_F(AnimatorStates, StartsInTheFirstStateWithoutADefault) { EXPECT_EQ(animator.currentState(), "Walk"); }

TEST_F(AnimatorStates, ATriggerChangesTheStateInItsFrameAndIsConsumed) {
    animator.SetTrigger("Crawl");
    EXPECT_TRUE(animator.IsTriggerSet("Crawl"));
    EXPECT_EQ(animator.currentState(), "Walk");  // evaluated with the frame, not at once
    world.Step();
    EXPECT_EQ(animator.currentState(), "Crawl");
    EXPECT_FALSE(animator.IsTriggerSet("Crawl"));
}

TEST_F(AnimatorStates, AResetTriggerCausesNoChange) {
    animator.SetTrigger("Dance");
    animator.ResetTrigger("Dance");
    EXPECT_FALSE(animator.IsTriggerSet("Dance"));
    world.StepFrames(3);
    EXPECT_EQ(animator.currentState(), "Walk");
}

TEST_F(AnimatorStates, ATriggerSetWhileDisabledWaitsForTheAnimatorToBeEnabled) {
    animator.enabled(false);
    animator.SetTrigger("Dance");
    world.StepFrames(2);
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_TRUE(animator.IsTriggerSet("Dance"));
    animator.enabled(true);
    world.Step();
    EXPECT_EQ(animator.currentState(), "Dance");
}

TEST_F(AnimatorStates, TwoTriggersChangeTheStateOneFrameAfterTheOther) {
    animator.SetTrigger("Dance");
    animator.SetTrigger("SlowWalk");
    // Dance was set first but stands fourth in the list and SlowWalk second, so the order of the
    // calls has no say; the trigger left over waits for the next frame.
    world.Step();
    EXPECT_EQ(animator.currentState(), "SlowWalk");  // the earlier state in the list goes first
    EXPECT_TRUE(animator.IsTriggerSet("Dance"));
    world.Step();
    EXPECT_EQ(animator.currentState(), "Dance");
}

TEST_F(AnimatorStates, AnObjectTakenBackFromAPoolStartsOverInTheDefaultState) {
    animator.SetTrigger("Crawl");
    world.Step();
    model.SetActive(false);
    model.SetActive(true);
    // No step lies in between: the return to the default comes from switching the object off and
    // on, not from a frame.
    EXPECT_EQ(animator.currentState(), "Walk");
}

TEST_F(AnimatorStates, KeepStateOnDisableKeepsTheState) {
    animator.keepStateOnDisable(true);
    animator.SetTrigger("Crawl");
    world.Step();
    animator.enabled(false);
    animator.enabled(true);
    EXPECT_EQ(animator.currentState(), "Crawl");
}

TEST_F(AnimatorStates, StateTimeFollowsThePlaybackSpeedAndRestartsOnAChange) {
    animator.speed(0.5f);
    world.StepFrames(60);
    // The set-up frame at speed 1, then sixty frames at half speed.
    EXPECT_NEAR(animator.stateTime(), 1.0f / 60.0f + 0.5f, 1e-4f);
    animator.SetTrigger("SlowWalk");
    world.Step();
    // Exactly zero after a whole frame: the frame that changes the state does not also advance the
    // new state's time.
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.0f);
}

TEST_F(AnimatorStates, UnknownTriggersAreReportedOnceAndIgnored) {
    engine::ScopedLogCapture log;
    animator.SetTrigger("Jump");
    animator.SetTrigger("Jump");
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));
    // The second call with the same name adds no further error.
    EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "Jump"));
    world.Step();
    EXPECT_EQ(animator.currentState(), "Walk");
}

TEST_F(AnimatorStates, ACloneKeepsTheStatesAndStartsInTheDefault) {
    animator.defaultState("SlowWalk");
    // Takes the original out of its default first, so that the clone's SlowWalk can only come from
    // defaultState, not from the original's current state.
    animator.SetTrigger("Dance");
    world.Step();
    auto& copy = world.scene().Instantiate(animator);
    EXPECT_EQ(copy.states(), animator.states());
    EXPECT_EQ(copy.currentState(), "SlowWalk");
    EXPECT_FALSE(copy.IsTriggerSet("Dance"));
}

}  // namespace
