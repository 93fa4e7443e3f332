/*
 * Checks on/off state that depends on a set of named reasons. A locker holds the reasons and
 * raises an event when it goes from empty to held or back; components, extensions and features
 * turn those changes into their own enabled state. The tests add and withdraw reasons in different
 * orders and compare the recorded changes with the expected sequence, so a repeated or missing
 * notification shows up as well as a wrong final state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/time/World.h"
#include "game/runtime/BehaviourExtensions.h"
#include "game/runtime/ComponentBase.h"
#include "game/runtime/ComponentExtension.h"
#include "game/runtime/Feature.h"
#include "game/runtime/LockBasedComponent.h"
#include "game/runtime/Locker.h"

namespace {

using game::ComponentBase;
using game::Locker;

class Switchable final : public ComponentBase {
public:
    // Opens the inherited locker to the tests, so they can listen to it directly.
    Locker& Reasons() { return _enableLocker; }
};

// Records the values handed to the state hook in order, repeats included, so a test can tell one
// application from two.
class Lamp final : public game::LockBasedComponent {
public:
    std::vector<bool> applied;
    // Has to be set before the first hold, since the default decides how that hold is applied.
    void DefaultOn(bool value) { _defaultState = value; }

protected:
    void SetStateInternal(bool enabled) override { applied.push_back(enabled); }
};

class Follower final : public game::ComponentExtension<Switchable> {};

struct LockerEvents {
    std::vector<bool> raised;
    void Watch(Locker& locker) {
        // The listener captures this object's address, so the object must stay where it is for as
        // long as the locker may raise the event.
        locker.LockStatusChanged.Add([this](bool locked) { raised.push_back(locked); });
    }
};

TEST(Locker, FiresOnlyOnTheEmptyAndHeldTransitions) {
    Locker locker;
    LockerEvents events;
    events.Watch(locker);
    locker.Lock(true, "A");
    locker.Lock(true, "B");
    // A second "A" adds no entry, so one withdrawal is enough to remove it later.
    locker.Lock(true, "A");
    EXPECT_EQ(locker.Prohibitors(), (std::vector<std::string>{"A", "B"}));
    locker.Lock(false, "A");
    // Withdrawing a reason that was not held changes nothing; "B" still keeps the locker shut.
    locker.Lock(false, "missing");
    EXPECT_TRUE(locker.IsLocked());
    locker.Lock(false, "B");
    EXPECT_FALSE(locker.IsLocked());
    // Six calls raise two events: the first "A" and the last withdrawal, the points where the set
    // stops or starts being empty.
    EXPECT_EQ(events.raised, (std::vector<bool>{true, false}));
}

TEST(Locker, AnEmptyIdIsAReasonLikeAnyOther) {
    Locker locker;
    locker.Lock(true, "");
    EXPECT_TRUE(locker.IsLocked());
    locker.Lock(false, "");
    EXPECT_FALSE(locker.IsLocked());
}

TEST(Locker, ClearReportsTheLockOpenEvenWhenItWasOpen) {
    Locker locker;
    LockerEvents events;
    events.Watch(locker);
    locker.Clear();
    locker.Lock(true, "A");
    locker.Clear();
    // The first false comes from clearing a locker that was already open, so a listener to Clear
    // cannot take false as proof of a change.
    EXPECT_EQ(events.raised, (std::vector<bool>{false, true, false}));
}

class LockableState : public ::testing::Test {
protected:
    template <class T>
    T& Make(const std::string& name) {
        return world.scene().CreateObject(name).AddComponent<T>();
    }

    // Listeners' state outlives the world, which still reports the disabling at its end.
    std::vector<bool> reported;
    int lockEvents = 0;
    // Declared last because members are destroyed in reverse order: the world goes first, while
    // the fields its listeners write to still exist.
    engine::World world;
};

TEST_F(LockableState, TwoKeysHoldTheComponentOffUntilBothAreWithdrawn) {
    Switchable& part = Make<Switchable>("part");
    part.EnableStateChanged.Add([&](ComponentBase&, bool enabled) { reported.push_back(enabled); });
    part.SetEnable(false, "A");
    EXPECT_FALSE(part.enabled());
    // Watching the locker from here on: the second key and the first withdrawal change nothing.
    part.Reasons().LockStatusChanged.Add([&](bool) { ++lockEvents; });
    // The component is already off, so "B" adds a reason without an event, and withdrawing "A"
    // leaves "B" in force.
    part.SetEnable(false, "B");
    part.SetEnable(true, "A");
    EXPECT_FALSE(part.enabled());
    EXPECT_EQ(lockEvents, 0);
    part.SetEnable(true, "B");
    EXPECT_TRUE(part.enabled());
    EXPECT_EQ(lockEvents, 1);
    // Four calls to SetEnable, yet two reports: off with the first key and on with the last
    // withdrawal.
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(LockableState, ReasonsDoNotCountDuplicates) {
    Switchable& part = Make<Switchable>("part");
    part.SetEnable(false, "A");
    part.SetEnable(false, "A");
    part.SetEnable(true, "A");
    // Two disables under one key are undone by a single enable: reasons form a set, not a counter.
    EXPECT_TRUE(part.enabled());
}

TEST_F(LockableState, EnablingWithoutReasonsOverridesOutsideDisablingAndLeavesTheLockerAlone) {
    Switchable& part = Make<Switchable>("part");
    // Switches the component off past the locker, so no reason is recorded that could be
    // withdrawn.
    part.enabled(false);
    // The key was not held, but with no reasons left the call still turns the component on.
    part.SetEnable(true, "anything");
    EXPECT_TRUE(part.enabled());
    EXPECT_FALSE(part.EnableLocker().IsLocked());
}

TEST_F(LockableState, TheInstanceIdIsTheEnginesOnceCreated) {
    Switchable& part = Make<Switchable>("part");
    EXPECT_EQ(part.InstanceId(), part.GetInstanceID());
}

TEST_F(LockableState, AnExtensionFollowsItsBaseAndKeepsItsOwnReasons) {
    Switchable& base = Make<Switchable>("base");
    Switchable& extension = Make<Switchable>("extension");
    // Ties the extension's state to the base and returns a callable that undoes the tie.
    const auto detach = game::BehaviourExtensions::AddExtension(base, extension);
    base.SetEnable(false, "menu");
    EXPECT_FALSE(extension.enabled());
    // The extension now has two causes to be off, its base and its own key, and both must go
    // before it comes back on.
    extension.SetEnable(false, "own");
    base.SetEnable(true, "menu");
    EXPECT_TRUE(base.enabled());
    EXPECT_FALSE(extension.enabled());
    extension.SetEnable(true, "own");
    EXPECT_TRUE(extension.enabled());
    detach();
    // A second call must do no harm, so callers need not remember whether they have already
    // detached.
    detach();
    base.SetEnable(false, "menu");
    EXPECT_TRUE(extension.enabled());
}

TEST_F(LockableState, AnEditorSetExtensionTakesItsBasesStateWhenCreated) {
    Switchable& base = Make<Switchable>("base");
    base.SetEnable(false, "off");
    // The reference is set on a template, so the copy made by Instantiate has its base from the
    // moment it is created, as it would with a field set in the editor.
    engine::SceneObject& holder = world.templates().CreateObject("holder");
    holder.AddComponent<Follower>()._baseComponent = &base;
    Follower& follower = *engine::Instantiate(holder).GetComponent<Follower>();
    // The base was switched off before the copy existed, so no event could tell it. It has to read
    // the base's state when it is created.
    EXPECT_FALSE(follower.enabled());
    base.SetEnable(true, "off");
    EXPECT_TRUE(follower.enabled());
    base.SetEnable(false, "again");
    EXPECT_FALSE(follower.enabled());
    engine::Destroy(follower.sceneObject());
    // Gives the destruction a frame to take effect before the listeners are counted. A count of
    // zero means the copy unsubscribed and the template had not subscribed.
    world.Step();
    base.SetEnable(true, "again");
    EXPECT_EQ(base.EnableStateChanged.ListenerCount(), 0u);
}

TEST_F(LockableState, AFalseDefaultAppliesTheFirstHoldTwiceAndTheLastReleaseOnce) {
    Lamp& lamp = Make<Lamp>("lamp");
    lamp.SetState(true, "K");
    // With a false default the first hold reaches the hook twice with the same value, so an
    // override of the hook must tolerate repeats.
    EXPECT_EQ(lamp.applied, (std::vector<bool>{true, true}));
    lamp.SetState(true, "J");
    lamp.SetState(false, "K");
    // "J" joins while "K" holds, and "K" leaves while "J" holds. The set is not empty at either
    // point, so the hook is not called.
    EXPECT_EQ(lamp.applied.size(), 2u);
    lamp.SetState(false, "J");
    EXPECT_EQ(lamp.applied, (std::vector<bool>{true, true, false}));
}

TEST_F(LockableState, ATrueDefaultAppliesTheFirstHoldOnce) {
    Lamp& lamp = Make<Lamp>("lamp");
    lamp.DefaultOn(true);
    lamp.SetState(true, "K");
    EXPECT_EQ(lamp.applied, (std::vector<bool>{true}));
    lamp.SetState(false, "K");
    EXPECT_EQ(lamp.applied, (std::vector<bool>{true, false}));
}

TEST(Feature, StartsOnAndTurnsOffAndOnWithItsReasons) {
    int enabledCalls = 0;
    int disabledCalls = 0;
    game::Feature feature([&] { ++enabledCalls; }, [&] { ++disabledCalls; }, "music");
    EXPECT_TRUE(feature.Enabled);
    // The constructor itself calls the enabling callback, which is why later counts start from
    // one.
    EXPECT_EQ(enabledCalls, 1);
    EXPECT_EQ(feature.Name, "music");
    feature.Toggle(false, "R");
    EXPECT_FALSE(feature.Enabled);
    EXPECT_EQ(disabledCalls, 1);
    // Withdrawing a reason that is not held must not turn the feature on while "R" still stands.
    feature.Toggle(true, "other");
    EXPECT_FALSE(feature.Enabled);
    EXPECT_EQ(enabledCalls, 1);
    feature.Toggle(true, "R");
    EXPECT_TRUE(feature.Enabled);
    EXPECT_EQ(enabledCalls, 2);
}

TEST(Feature, CallbacksMayBeAbsent) {
    game::Feature feature;
    feature.Toggle(false, "R");
    EXPECT_FALSE(feature.Enabled);
    feature.Toggle(true, "R");
    EXPECT_TRUE(feature.Enabled);
}

}  // namespace
