/*
 * Checks the tween library through its public calls, by starting tweens on a small world, stepping
 * that world in fixed frames and reading back positions, scales, colours and handle states. The
 * fixture holds a fresh world with one object for each test and a completion counter that the
 * callbacks share. A tween moves on when the world steps, so a test starts it, runs some seconds
 * and then checks; calls such as Complete and Kill are checked without a step in between, as they
 * act at once. The later tests cover how tweens are found by target, what ends them when a target
 * is removed, and how bad settings or throwing callbacks are handled.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Instantiate.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/time/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;

// A component with a tweenable colour, as a renderer's material colour would be.
class Tinted final : public engine::Component {
public:
    engine::Color color = engine::Color::White();
    float alpha = 1.0f;

    // Returns a reference while the setter takes one, so the pair also checks that a tween accepts
    // accessors that pass by const reference. The field behind them is private, which leaves this
    // pair as the way in.
    const glm::vec3& GetTint() const { return tint_; }
    void SetTint(const glm::vec3& value) { tint_ = value; }

private:
    glm::vec3 tint_{1.0f};
};

class TweenTest : public ::testing::Test {
protected:
    engine::World world;
    // The declaration order matters: members are initialised from top to bottom, so the world must
    // stand before the object, and the object before its transform.
    engine::SceneObject& object = world.scene().CreateObject("Mover");
    engine::Transform& transform = object.transform();
    int completions = 0;

    // The closure holds the fixture's pointer, so all tweens given one add to the same counter. A
    // test that loops over cases sets the counter back to 0 for each case.
    std::function<void()> CountCompletion() {
        return [this] { ++completions; };
    }
    // Frames of 0.1 s keep the expected values round.
    void Run(double seconds) {
        // Rounds because the division can fall just short of a whole number: 0.7 / 0.1 gives
        // 6.999..., which a plain cast would cut to 6 frames instead of 7.
        const int frames = static_cast<int>(std::lround(seconds / 0.1));
        world.StepFrames(frames, 0.1);
    }
    float X() const { return transform.position().x; }
};

TEST_F(TweenTest, MoveByDurationReachesTheTargetAndCompletesOnce) {
    // The settings are chained after the tween is made and must take effect before its first
    // frame. Five frames of 0.1 s are half of the 1 s move, so X is 5.
    const Tween tween = Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(CountCompletion());
    Run(0.5);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(completions, 0);
    Run(0.5);
    // 0.1 has no exact binary form, so ten steps need not add up to exactly 1. The tenth frame
    // must still end the tween and put X on the target itself.
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 1);
    // Runs well past the end, to show that a finished tween does not call back again.
    Run(1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    // No ease is set here, so the default applies; a linear move would stand at 5 after half the
    // time.
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f);
    Run(0.5);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);  // 1 - (1 - 0.5)^2 = 0.75
}

TEST_F(TweenTest, TweensRunOnGameTime) {
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Changed while the tween is already running, so the scale must be read as time passes and not
    // fixed at the start. Ten frames of 0.1 s at scale 0.5 make 0.5 s of game time, half of the
    // move.
    world.SetTimeScale(0.5);
    Run(1.0);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    // With a scale of 0 the frames still run but game time stands still, and so does X.
    world.SetTimeScale(0.0);
    Run(1.0);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
}

TEST_F(TweenTest, SpeedBasedMovesTakeTheirDurationFromTheDistance) {
    struct Case {
        const char* name;
        std::function<Tween(engine::Transform&)> make;
    };
    // Both ways ask for 10 units at 5 units per second, which is 2 s. With SetSpeedBased the third
    // argument, otherwise a duration, is read as a speed; taken as 5 s, X would be 2 after the
    // first second.
    const Case cases[] = {
        {"MoveAtSpeed", [](engine::Transform& t) { return Tweens::MoveAtSpeed(t, {10, 0, 0}, 5.0f); }},
        {"SetSpeedBased", [](engine::Transform& t) { return Tweens::MoveTo(t, {10, 0, 0}, 5.0f).SetSpeedBased(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the object on the target. Without this reset the next move would
        // have no distance to cover and would end at once.
        transform.position({0, 0, 0});
        completions = 0;
        c.make(transform).SetEase(Ease::Linear).OnComplete(CountCompletion());
        Run(1.0);
        EXPECT_NEAR(X(), 5.0f, 1e-3f);
        // Now at 1.9 s, one frame before the end, so a duration that came out too short would show
        // here.
        Run(0.9);
        EXPECT_EQ(completions, 0);
        Run(0.1);
        EXPECT_FLOAT_EQ(X(), 10.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, ASpeedBasedMoveOfNoDistanceEndsAtOnce) {
    transform.position({3, 0, 0});
    // A distance of 0 at speed 5 gives a duration of 0. Such a move is valid, unlike one with a
    // speed of 0: it completes within the first frame and still calls back.
    Tweens::MoveAtSpeed(transform, {3, 0, 0}, 5.0f).OnComplete(CountCompletion());
    Run(0.1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
    const Tween tween = Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.3);
    // A waiting tween is active, since its handle still controls it, but not playing, since it
    // does not change its value yet.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    transform.position({4, 0, 0});  // moved by something else while the tween waits
    // 0.3 s and 0.7 s make 1 s, of which the delay takes 0.5 s. From 4 to 10 the halfway point is
    // 4 + 6 * 0.5 = 7; a start value taken when the tween was made would give 5.
    Run(0.7);                       // 0.5 s into the move
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NEAR(X(), 7.0f, 1e-3f);  // halfway from 4, where it stood when the delay ended
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    // A cycle is one way, not a round trip: two yoyo cycles of 1 s go there and back in 2 s.
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete(CountCompletion());
    Run(0.5);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    Run(0.7);  // 1.2 s: 0.2 s into the way back
    EXPECT_NEAR(X(), 8.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    Run(0.8);
    EXPECT_FLOAT_EQ(X(), 0.0f);  // an even number of yoyo cycles ends where it began
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
    // Three cycles of 1 s: 1.5 s is the middle of the second one, and 2.9 s is 0.9 into the third.
    // The callback comes once, at the end of the last cycle, not once per cycle.
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnComplete(CountCompletion());
    Run(1.5);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    Run(1.4);
    EXPECT_NEAR(X(), 9.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    Run(0.1);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteByThemselves) {
    // A loop count of -1 means no end. The scale goes from 1 to 1.5 in 0.5 s, so 0.2 s into an
    // upward cycle it is 1 + 0.5 * 0.4 = 1.2.
    const Tween tween = Tweens::ScaleTo(transform, 1.5f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete(CountCompletion());
    Run(10.2);  // 20 whole cycles, then 0.2 s up again
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(transform.localScale().x, 1.2f, 1e-3f);
    // The total is now 10.8 s, which is 21 cycles (10.5 s) and 0.3 s of a downward one: 1.5 - 0.5
    // * 0.6 = 1.2. The same value as before, reached from the other side.
    Run(0.6);  // 0.3 s into the way down
    EXPECT_NEAR(transform.localScale().x, 1.2f, 1e-3f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndCallsBackKillStopsWhereItStands) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*end)(Tween&);
        float expectedX;
        int expectedCompletions;
    };
    const Case cases[] = {
        {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, 1},
        {"Kill", [](Tween& t) { t.Kill(); }, 5.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform.position({0, 0, 0});
        completions = 0;
        Tween tween = Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(CountCompletion());
        Run(0.5);
        c.end(tween);
        EXPECT_NEAR(X(), c.expectedX, 1e-3f);
        EXPECT_FALSE(tween.IsActive());
        // Gives a tween that had not really ended the time to move on or call back. After Kill, X
        // must still be 5 and not 10.
        Run(1.0);
        tween.Complete();  // stale: does nothing
        EXPECT_NEAR(X(), c.expectedX, 1e-3f);
        EXPECT_EQ(completions, c.expectedCompletions);
    }
}

TEST_F(TweenTest, CompletingADelayedTweenTakesItsStartFirst) {
    Tween tween = Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetDelay(5.0f).OnComplete(CountCompletion());
    // No frame has run, so the tween is still in its delay and has not read a start value.
    // Complete must do the rest by itself: take the start, set the end value and call back.
    tween.Complete();
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletingAnEndlessYoyoEndsTheCycleItIsIn) {
    Tween tween = Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete(CountCompletion());
    Run(1.5);  // on the way back
    // An endless tween has no last cycle, so the end of the current one counts. At 1.5 s that is
    // the second cycle, which leads back to 0; during the first it would have been 10.
    tween.Complete();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAllByTransformOrObjectEndsTransformTweensOnly) {
    auto& tinted = object.AddComponent<Tinted>();
    // The casts give both list entries the one pointer type the loop needs. Each round ends all
    // the tweens it started, so the second starts from the same state.
    for (const engine::Object* target : {static_cast<const engine::Object*>(&transform), static_cast<const engine::Object*>(&object)}) {
        SCOPED_TRACE(target == &object ? "by scene object" : "by transform");
        completions = 0;
        const Tween move = Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).OnComplete(CountCompletion());
        const Tween scale = Tweens::ScaleTo(transform, 2.0f, 1.0f).OnComplete(CountCompletion());
        const Tween colour = Tweens::To(tinted, &Tinted::color, engine::Color::Black(), 1.0f);
        // The count covers the move and the scale. The colour tween is keyed by the component, so
        // neither the transform nor the scene object reaches it, though all three belong to the
        // same object.
        EXPECT_EQ(Tweens::KillAll(*target), 2);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(scale.IsActive());
        EXPECT_TRUE(colour.IsActive());  // a value tween belongs to the object it was made with
        EXPECT_FALSE(Tweens::IsTweening(transform));
        EXPECT_EQ(Tweens::KillAll(tinted), 1);
        EXPECT_FALSE(Tweens::IsTweening(tinted));
        // Runs for the full duration, since a killed tween must not call back later either.
        Run(1.0);
        EXPECT_EQ(completions, 0);
    }
}

// Slots are reused as tweens end: a target is found by its own tweens wherever they lie, and never
// by a slot that one of its ended tweens once held.
TEST_F(TweenTest, KillAllFindsATargetsTweensAmongReusedSlots) {
    // The tweens are started in the order first, second, first, third object, so ending the first
    // one's leaves gaps between tweens that go on.
    auto& second = world.scene().CreateObject("Second");
    auto& third = world.scene().CreateObject("Third");
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f);
    Tweens::MoveTo(second.transform(), {10, 0, 0}, 1.0f).OnComplete(CountCompletion());
    Tweens::ScaleTo(transform, 2.0f, 1.0f);
    Tweens::MoveTo(third.transform(), {10, 0, 0}, 1.0f).OnComplete(CountCompletion());
    EXPECT_EQ(Tweens::KillAll(object), 2);
    // Into the slots the first object's tweens held.
    Tweens::ScaleTo(third.transform(), 2.0f, 1.0f).OnComplete(CountCompletion());
    // Started in crossed order, third before second, so that neither object's two tweens simply
    // follow one another.
    Tweens::ScaleTo(second.transform(), 2.0f, 1.0f).OnComplete(CountCompletion());
    Run(0.1);

    EXPECT_FALSE(Tweens::IsTweening(transform));
    // Whatever runs in the slots now belongs to other objects. A search by remembered slot instead
    // of by target would end their tweens here.
    EXPECT_EQ(Tweens::KillAll(transform), 0);
    EXPECT_TRUE(Tweens::IsTweening(second));
    EXPECT_EQ(Tweens::KillAll(second.transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(second));
    EXPECT_EQ(Tweens::CompleteAll(third), 2);
    // Both come from CompleteAll on the third object; the second object's tweens had callbacks
    // too, but killing does not call them.
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(third.transform().localScale().x, 2.0f);
    EXPECT_EQ(engine::TweenRunner::Of(world).ActiveCount(), 0u);
    // The first object's move was killed before any frame ran, so it has not left its start.
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// Running tweens are counted by buckets of their targets' handles: an object that shares its bucket
// with a tweened one is told apart by its own handle.
TEST_F(TweenTest, AnObjectInTheBucketOfATweenedOneHasNoTweensOfItsOwn) {
    // The same calculation as the lambda below: handles whose slots differ by a multiple of
    // KeyBuckets land in the same bucket.
    const std::size_t bucket = transform.Handle().slot % engine::TweenRunner::KeyBuckets;
    const auto inBucket = [bucket](const engine::Object& other) {
        return other.Handle().slot % engine::TweenRunner::KeyBuckets == bucket;
    };
    // Past the slots earlier objects freed, new objects take slots in order, so every bucket comes
    // round, to a scene object or to its transform (either names the transform's tweens).
    engine::SceneObject* neighbour = nullptr;
    // Whichever of the neighbour's two handles falls into the bucket, kept as the base type so
    // that the calls below work for both.
    const engine::Object* named = nullptr;
    // A bound that keeps the search from running for ever: the free slots that may be taken first,
    // then several rounds of all buckets. The loop normally stops at the first match.
    const std::size_t enough = engine::HandleTable::FreeSlotCount() + 4 * engine::TweenRunner::KeyBuckets;
    for (std::size_t made = 0; made <= enough && !neighbour; ++made) {
        engine::SceneObject& candidate = world.scene().CreateObject("Filler");
        if (inBucket(candidate) || inBucket(candidate.transform())) {
            neighbour = &candidate;
            // The cast on one branch is enough; the transform pointer then converts to the same
            // base pointer.
            named = inBucket(candidate) ? static_cast<const engine::Object*>(&candidate) : &candidate.transform();
        }
    }
    // An assertion that stops the test, since the pointer is dereferenced below.
    ASSERT_NE(neighbour, nullptr);
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).OnComplete(CountCompletion());
    // The bucket's count is not zero now, so the quick answer "no tweens here" is not available
    // and the handles themselves must be compared.
    EXPECT_FALSE(Tweens::IsTweening(*named));
    EXPECT_EQ(Tweens::KillAll(*named), 0);
    EXPECT_EQ(Tweens::CompleteAll(*named), 0);
    EXPECT_TRUE(Tweens::IsTweening(transform));

    Tweens::MoveTo(neighbour->transform(), {5, 0, 0}, 1.0f);
    // Both objects have a tween at this point. Ending one must take exactly its own share out of
    // the bucket, so that the other is still found.
    EXPECT_EQ(Tweens::KillAll(transform), 1);
    EXPECT_TRUE(Tweens::IsTweening(*named));
    EXPECT_EQ(Tweens::KillAll(*named), 1);
    EXPECT_FALSE(Tweens::IsTweening(*named));
    // Once the bucket is empty again, a new tween there is found as before.
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(object));
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompleteAllFinishesTheTargetsTweens) {
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).OnComplete(CountCompletion());
    Tweens::ScaleTo(transform, 2.0f, 1.0f).OnComplete(CountCompletion());
    // Works without a frame, like Complete on a single handle: the end values are set and both
    // callbacks have run when the call returns.
    EXPECT_EQ(Tweens::CompleteAll(object), 2);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FLOAT_EQ(transform.localScale().y, 2.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, ARemovedTargetEndsItsTweenQuietly) {
    auto& other = world.scene().CreateObject("Doomed");
    auto& tinted = other.AddComponent<Tinted>();
    const Tween move = Tweens::MoveTo(other.transform(), {10, 0, 0}, 1.0f).OnComplete(CountCompletion());
    // One tween is aimed at the object's transform and one at a component, so removing the object
    // must end both kinds.
    const Tween colour = Tweens::To(tinted, &Tinted::alpha, 0.0f, 1.0f).OnComplete(CountCompletion());
    Run(0.2);
    engine::Destroy(other);
    Run(0.1);  // removed at the end of this frame
    Run(0.1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(colour.IsActive());
    Run(1.0);
    // Removal ends a tween as Kill does, not as Complete does: a callback for a target that is
    // gone would count here.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine::TweenRunner::Of(world).ActiveCount(), 0u);
}

// Code that runs after the removal and before the next tween pass (a routine at the start of the
// next frame, the game between frames) sees the tween ended.
TEST_F(TweenTest, ATweenEndsTheMomentItsTargetIsRemoved) {
    auto& other = world.scene().CreateObject("Doomed");
    auto& tinted = other.AddComponent<Tinted>();
    Tween move = Tweens::MoveTo(other.transform(), {10, 0, 0}, 1.0f).OnComplete(CountCompletion());
    // Still waiting when the object goes, 0.3 s into a delay of 0.5 s, so a tween that has not
    // started must end too.
    const Tween colour = Tweens::To(tinted, &Tinted::alpha, 0.0f, 1.0f).SetDelay(0.5f);
    Run(0.2);
    engine::Destroy(other);
    EXPECT_TRUE(move.IsPlaying());  // the object answers until the end of the frame
    // The frame that removes the object. No other frame follows before the checks, so an end
    // noticed only in the next tween pass would fail them.
    Run(0.1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_FALSE(colour.IsActive());
    EXPECT_EQ(engine::TweenRunner::Of(world).ActiveCount(), 0u);
    move.Complete();  // an ended tween's handle does nothing
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ATweenOfARemovedComponentEndsWhileItsObjectStays) {
    auto& tinted = object.AddComponent<Tinted>();
    const Tween colour = Tweens::To(tinted, &Tinted::alpha, 0.0f, 1.0f);
    const Tween move = Tweens::MoveTo(transform, {10, 0, 0}, 1.0f);
    Run(0.1);
    // Removes the component alone. The colour tween depends on it, while the move depends on the
    // transform, which stays; one active tween is left.
    engine::Destroy(tinted);
    Run(0.1);
    EXPECT_FALSE(colour.IsActive());
    EXPECT_TRUE(move.IsPlaying());
    EXPECT_EQ(engine::TweenRunner::Of(world).ActiveCount(), 1u);
}

TEST_F(TweenTest, TweensKeepRunningOnInactiveObjects) {
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).OnComplete(CountCompletion());
    // The world advances tweens, so an inactive target does not hold them. If it did, X would stay
    // at 0 and nothing would be counted.
    object.SetActive(false);
    Run(1.0);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AJumpRisesByItsPowerAtTheMiddleOfEachHop) {
    float peak = 0.0f;
    Tweens::Jump(transform, {4, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear).OnComplete(CountCompletion());
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(1.0 / 60.0);
        peak = std::max(peak, transform.position().y);
        // Frame 29 is the thirtieth, so 30/60 s have passed: the middle of the only hop, where x
        // is half of 4 and y is at its peak.
        if (frame == 29) {
            EXPECT_NEAR(transform.position().x, 2.0f, 1e-3f);
        }
    }
    EXPECT_NEAR(peak, 2.0f, 1e-3f);
    // Compared exactly, so the last frame must set the target itself, with nothing left over from
    // the arc.
    EXPECT_EQ(transform.position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(completions, 1);

    // Starts from (4, 0, 0), where the first jump ended. Two hops in 0.8 s take 0.4 s each, so at
    // 0.2 s y is 0.8 * 0.25 from the line plus the power of 3, and at 0.4 s just 0.8 * 0.5 from
    // the line.
    Tweens::Jump(transform, {4, 0.8f, 0}, 3.0f, 2, 0.8f).SetEase(Ease::Linear);
    Run(0.2);  // middle of the first hop; the line itself has risen 0.2
    EXPECT_NEAR(transform.position().y, 3.2f, 1e-3f);
    Run(0.2);  // between the hops
    EXPECT_NEAR(transform.position().y, 0.4f, 1e-3f);
}

TEST_F(TweenTest, RotateTurnsTheShortWayToTheTarget) {
    Tweens::RotateTo(transform, glm::vec3(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    // Halfway along the short way. The long way round, 270 degrees backwards, would pass 225 at
    // this moment.
    EXPECT_NEAR(transform.eulerAngles().y, 45.0f, 1e-2f);
    Run(0.5);
    EXPECT_NEAR(transform.eulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(TweenTest, ValueTweensGoThroughGetterAndSetter) {
    auto& tinted = object.AddComponent<Tinted>();
    // The lambdas keep a reference to the component, which stays on the object for the whole test.
    Tweens::To(tinted, [&tinted] { return tinted.color; }, [&tinted](engine::Color c) { tinted.color = c; },
               engine::Color{0, 0, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(2.0f);
    // 2 s of delay and 0.5 s of the fade from white to zero. Alpha is checked next to red, as all
    // channels must move and not just the visible colour.
    Run(2.5);
    EXPECT_NEAR(tinted.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(tinted.color.a, 0.5f, 1e-3f);
    Run(0.5);
    EXPECT_EQ(tinted.color, (engine::Color{0, 0, 0, 0}));
}

TEST_F(TweenTest, ValueTweensGoThroughFieldsAndAccessorPairs) {
    auto& tinted = object.AddComponent<Tinted>();
    // This and the next tween have the same component as target and run side by side, one through
    // a public field and one through a getter and setter.
    Tweens::To(tinted, &Tinted::alpha, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(tinted, &Tinted::GetTint, &Tinted::SetTint, glm::vec3(0, 0.5f, 0), 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(tinted.alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(tinted.GetTint().x, 0.5f, 1e-3f);
    // The components move separately: y goes from 1 to 0.5 and is 0.75 halfway, while x goes from
    // 1 to 0.
    EXPECT_NEAR(tinted.GetTint().y, 0.75f, 1e-3f);
    Run(0.5);
    EXPECT_FLOAT_EQ(tinted.alpha, 0.0f);
    EXPECT_EQ(tinted.GetTint(), glm::vec3(0, 0.5f, 0));
}

TEST_F(TweenTest, ACallbackCanChainTheNextTween) {
    // A coin's flight: a 0.2 s hop, then a 0.5 s move after a 0.2 s pause.
    transform.position({0, 0, 0});
    // Negative until the second move has ended, which tells "not yet" from any real clock time.
    double arrival = -1.0;
    // The next tween is made while the runner is ending this one, so the runner must cope with
    // additions during its own pass. Both closures refer to the local variable itself, so the
    // inner one stays valid after the outer one is gone.
    Tweens::Jump(transform, {1, 0, 0}, 0.5f, 1, 0.2f).OnComplete([this, &arrival] {
        Tweens::MoveTo(transform, {5, 5, 0}, 0.5f).SetDelay(0.2f).OnComplete([this, &arrival] { arrival = world.clock().time; });
    });
    // At 0.6 s the second move is 0.2 s under way: the hop took 0.2 s and the pause 0.2 s. It is
    // due at 0.2 + 0.2 + 0.5 = 0.9 s.
    Run(0.6);
    EXPECT_LT(arrival, 0.0);
    Run(0.4);
    EXPECT_NEAR(arrival, 0.9, 0.11);  // within a frame of 0.9 s
    EXPECT_EQ(transform.position(), glm::vec3(5, 5, 0));
}

TEST_F(TweenTest, PausedTweensHoldStill) {
    Tween tween = Tweens::MoveTo(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.2);
    tween.Pause();
    Run(1.0);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_NEAR(X(), 2.0f, 1e-3f);
    tween.Play();
    // Time spent paused must not count: 0.2 s before and 0.3 s after make 0.5 s, so X is 5. Had
    // the pause counted, the move would be over.
    Run(0.3);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
}

TEST_F(TweenTest, BadSettingsAreLoggedAndStartNoTween) {
    engine::ScopedLogCapture log;
    // A negative duration, a speed of zero and a jump without hops: each logs one error and gives
    // back a handle that is not active but can still be asked.
    EXPECT_FALSE(Tweens::MoveTo(transform, {1, 0, 0}, -1.0f).IsActive());
    EXPECT_FALSE(Tweens::MoveAtSpeed(transform, {1, 0, 0}, 0.0f).IsActive());
    EXPECT_FALSE(Tweens::Jump(transform, {1, 0, 0}, 1.0f, 0, 1.0f).IsActive());
    EXPECT_EQ(log.Count(engine::LogKind::Error), 3u);
    Run(1.0);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    engine::ScopedLogCapture log;
    Tweens::MoveTo(transform, {1, 0, 0}, 0.1f).OnComplete([] { throw std::runtime_error("coin lost"); });
    Tweens::ScaleTo(transform, 2.0f, 0.1f).OnComplete(CountCompletion());
    // Both tweens last one frame and end in this one. The exception must be caught around the
    // single callback, or the other tween's completion would be lost with it.
    Run(0.1);
    EXPECT_TRUE(log.Contains(engine::LogKind::Exception, "coin lost"));
    EXPECT_EQ(completions, 1);
}

// Uses no fixture, because the world has to be destroyed inside the test while the handle lives
// on.
TEST(TweenHandle, AHandleThatOutlivesItsWorldDoesNothing) {
    Tween tween;
    {
        engine::World world;
        tween = Tweens::MoveTo(world.scene().CreateObject("A").transform(), {1, 0, 0}, 1.0f);
        EXPECT_TRUE(tween.IsActive());
    }
    EXPECT_FALSE(tween.IsActive());
    // These calls have nothing to check afterwards; they must simply return although the world is
    // gone. A handle that never had a tween behaves the same.
    tween.Complete();
    tween.Kill();
    EXPECT_FALSE(Tween{}.IsActive());
}

}  // namespace
