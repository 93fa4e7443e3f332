/*
 * Checks that the time of a frame is charged to the part of the frame that spent it. A world
 * stepped by hand runs a behaviour and a routine that move a fake clock forward, and the phase
 * clock reads that same clock around each part. Since no real time is involved, the sums can be
 * compared with exact expected values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/time/FramePhaseClock.h"
#include "engine/time/World.h"

namespace {

using engine::FramePhase;

// The phase clock reads this instead of the wall clock, and the behaviours below move it on by
// amounts that say which part of the frame they ran in.
double fakeNow = 0.0;
double FakeNow() { return fakeNow; }

class ClockAdvancer : public engine::Behaviour {
public:
    void OnStart() override { fakeNow += 0.5; }
    void OnPhysicsStep() override { fakeNow += 1.0; }
    void OnUpdate() override { fakeNow += 10.0; }
    void OnLateUpdate() override { fakeNow += 100.0; }
    void OnDestroy() override { fakeNow += 1000.0; }
};

// Runs up to the co_await when started and adds its amount only when the frame ends, so that time
// must land in the end-of-frame part.
engine::Routine AdvanceAtTheEndOfTheFrame() {
    co_await engine::EndOfFrame{};
    fakeNow += 10000.0;
}

class FramePhases : public ::testing::Test {
protected:
    // The fake time is shared by all tests in the process, so each one starts it from zero.
    void SetUp() override { fakeNow = 0.0; }

    engine::World world;
    engine::FramePhaseClock phases{&FakeNow};
};

TEST_F(FramePhases, EachPartOfTheFrameGetsTheTimeSpentInIt) {
    auto& advancer = world.scene().CreateObject("advancer").AddComponent<ClockAdvancer>();
    advancer.StartRoutine(AdvanceAtTheEndOfTheFrame());
    world.MeasurePhases(&phases);
    // By the counts given here a step is 0.02 s: three use 0.06, and the 0.01 left over plus the
    // next 0.005 makes 0.015.
    world.Step(0.07);  // three physics steps fit
    // Destroyed between frames, yet its 1000 must be charged to Removal, so OnDestroy has to run
    // inside the second step.
    world.scene().Destroy(advancer.sceneObject());
    world.Step(0.005);  // no physics step: 0.015 s are carried over

    EXPECT_EQ(phases.frames(), 2u);
    const struct {
        FramePhase phase;
        double seconds;
        std::uint64_t runs;
    } expected[] = {
        {FramePhase::Input, 0.0, 2},
        {FramePhase::Starts, 0.5, 2},
        {FramePhase::PhysicsStepHooks, 3.0, 3},
        {FramePhase::Simulation, 0.0, 3},
        {FramePhase::Contacts, 0.0, 3},
        {FramePhase::PhysicsStepRoutines, 0.0, 3},
        {FramePhase::Update, 10.0, 2},
        {FramePhase::FrameRoutines, 0.0, 2},
        {FramePhase::Advance, 0.0, 2},
        {FramePhase::LateUpdate, 100.0, 2},
        {FramePhase::Render, 0.0, 2},
        {FramePhase::EndOfFrameRoutines, 10000.0, 2},
        {FramePhase::Removal, 1000.0, 2},
    };
    for (const auto& part : expected) {
        EXPECT_DOUBLE_EQ(phases.seconds(part.phase), part.seconds) << engine::FramePhaseName(part.phase);
        EXPECT_EQ(phases.runs(part.phase), part.runs) << engine::FramePhaseName(part.phase);
    }
    // No time may fall between two parts: 0.5 + 3 + 10 + 100 + 10000 + 1000 = 11113.5 on both
    // sides.
    EXPECT_DOUBLE_EQ(phases.totalSeconds(), fakeNow);
}

TEST_F(FramePhases, AWorldStopsReadingTheClockWhenToldAndAResetStartsOver) {
    world.scene().CreateObject("advancer").AddComponent<ClockAdvancer>();
    world.MeasurePhases(&phases);
    world.Step();
    EXPECT_DOUBLE_EQ(phases.seconds(FramePhase::Update), 10.0);

    world.MeasurePhases(nullptr);
    // The behaviour still moves the fake clock in this frame, so unchanged readings show that the
    // world has let go of the phase clock.
    world.Step();
    EXPECT_EQ(phases.frames(), 1u);
    EXPECT_DOUBLE_EQ(phases.seconds(FramePhase::Update), 10.0);

    phases.Reset();
    EXPECT_EQ(phases.frames(), 0u);
    EXPECT_DOUBLE_EQ(phases.totalSeconds(), 0.0);
    EXPECT_EQ(phases.runs(FramePhase::Update), 0u);
}

TEST(FramePhaseNames, EveryPartHasItsOwnName) {
    std::set<std::string_view> names;
    for (int i = 0; i < static_cast<int>(FramePhase::Count); ++i) {
        const std::string_view name = engine::FramePhaseName(static_cast<FramePhase>(i));
        EXPECT_NE(name, "?");
        // insert reports false for a name that is already in the set, which catches two parts
        // sharing one.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

}  // namespace
