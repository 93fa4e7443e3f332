/*
 * Exercises events from both ends: listeners added in code by token, member function or lambda,
 * and bound listeners that name their method in a string. The listeners append to one string
 * vector, so comparing it checks the order and the number of calls together. Listeners tied to a
 * component drop out once a world step has removed their object, which is why several cases
 * destroy the owner, step, and raise again. The bound cases register the type and its methods by
 * name before they invoke. Two cases also count allocations around Add to hold the list to room
 * made earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BindableEvent.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/time/World.h"
#include "testkit/AllocationCounter.h"

namespace {

// A listener with no engine object behind it, so nothing tells the event when it goes away; it has
// to outlive the raises that call it.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void Heard(int value) { calls->push_back(name + std::to_string(value)); }
};

class Owned final : public engine::Behaviour {
public:
    std::vector<std::string>* calls = nullptr;
    void Heard(int value) { calls->push_back("owned" + std::to_string(value)); }
    void Poke() { calls->push_back("poked"); }
    void PokeWith(int value) { calls->push_back("poked" + std::to_string(value)); }
};

TEST(Events, DuplicateListenersAreCalledTwiceAndRemovalTakesOneAtATime) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    engine::Event<int> event;
    event.Add(a, &Listener::Heard);
    event.Add(a, &Listener::Heard);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a1"}));
    // Removal by object and method takes one of the two equal entries. Raise 1 gave two calls and
    // raise 2 gives one more, hence three in total.
    event.Remove(a, &Listener::Heard);
    event.Raise(2);
    EXPECT_EQ(calls.back(), "a2");
    EXPECT_EQ(calls.size(), 3u);
}

TEST(Events, RemovingAnAbsentListenerDoesNothing) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    engine::Event<int> event;
    event.Add(a, &Listener::Heard);
    // b uses the same method as a but is another object, so a match on the method alone would
    // wrongly silence a.
    event.Remove(b, &Listener::Heard);
    event.Remove(12345);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
}

TEST(Events, ARaiseSeesTheListAsItStoodWhenItBegan) {
    std::vector<std::string> calls;
    engine::Event<int> event;
    // Declared ahead of the first listener because that lambda captures it by reference; the real
    // token arrives from the second Add, still before the raise.
    engine::ListenerToken second = 0;
    event.Add([&](int value) {
        calls.push_back("first" + std::to_string(value));
        event.Remove(second);                                    // still called in this raise
        event.Add([&](int v) { calls.push_back("late" + std::to_string(v)); });  // not in this raise
    });
    second = event.Add([&](int value) { calls.push_back("second" + std::to_string(value)); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
    calls.clear();
    // The list is now first and late. The first listener removes a token that is already gone and
    // adds one more late, which waits for the next raise, so late2 is heard once.
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
}

TEST(Events, AListenerCanUnsubscribeItselfWhileRaised) {
    std::vector<std::string> calls;
    engine::Event<> event;
    engine::ListenerToken self = 0;
    // The lambda must capture self by reference: Add hands back the token only after the lambda
    // has been built, so a copy would still hold 0 and remove nothing.
    self = event.Add([&] {
        calls.push_back("once");
        event.Remove(self);
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
    EXPECT_FALSE(event.HasListeners());
}

TEST(Events, ListenersOfRemovedObjectsAreSkippedAndDropped) {
    std::vector<std::string> calls;
    // Lives outside the world's scope, so that it can still be asked for its listeners after the
    // world and the owner are gone.
    engine::Event<int> event;
    {
        engine::World world;
        auto& owned = world.scene().CreateObject("owner").AddComponent<Owned>();
        owned.calls = &calls;
        event.Add(owned, &Owned::Heard);
        // A lambda has no object of its own; naming the owner ties its life to the component just
        // like the member function above.
        event.Add(owned, [&calls](int) { calls.push_back("lambda"); });
        event.Raise(1);
        engine::Destroy(owned.sceneObject());
        event.Raise(2);  // destroyed but not yet removed: still heard
        world.Step();
        // The step has removed the owner, so this raise calls neither entry and leaves the list
        // empty.
        event.Raise(3);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"owned1", "lambda", "owned2", "lambda"}));
    EXPECT_FALSE(event.HasListeners());
}

// An object listened to by one owner after another (a pooled vehicle, by each level's board) keeps
// the room it was given: listeners of removed owners make way before the list would grow, and the
// living ones stay, in order.
TEST(Events, ListenersOfRemovedOwnersMakeWayInsteadOfGrowingTheList) {
    std::vector<std::string> calls;
    engine::World world;
    engine::Event<int> event;
    // Room for the free listener and one round's two. From the second round on the list is full,
    // one living and two left by the removed owner, so both Adds fit only if those two give way.
    event.Reserve(3);
    event.Add([&calls](int value) { calls.push_back("free" + std::to_string(value)); });
    for (int round = 0; round < 4; ++round) {
        auto& owned = world.scene().CreateObject("owner").AddComponent<Owned>();
        owned.calls = &calls;
        // Taken after the object and component are made, since making them may allocate; only the
        // two Adds are measured.
        const std::size_t before = testkit::AllocationCount();
        event.Add(owned, &Owned::Heard);
        event.Add(owned, &Owned::Heard);
        EXPECT_EQ(testkit::AllocationCount() - before, 0u) << "round " << round;
        engine::Destroy(owned.sceneObject());
        world.Step();
    }
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"free7"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

// Objects that say, when they are made, that they will listen (pooled zombies and vehicles, to the
// level's disposal) find room for all of them at once, beside a few other listeners.
TEST(Events, ExpectedListenersFindTheirRoomMadeWhenTheyWereMade) {
    constexpr int Objects = 40;
    std::vector<std::string> calls;
    engine::World world;
    engine::Event<> event;
    event.Add([&calls] { calls.push_back("controller"); });
    std::vector<Owned*> listeners;
    for (int i = 0; i < Objects; ++i) {
        auto& owned = world.scene().CreateObject("listener").AddComponent<Owned>();
        owned.calls = &calls;
        // Announces one listener per object ahead of time, so that the 40 Adds below need no
        // allocation even though one listener is already in the list.
        event.ExpectListener();
        listeners.push_back(&owned);
    }
    const std::size_t before = testkit::AllocationCount();
    for (Owned* owned : listeners) event.Add(*owned, &Owned::Poke);
    EXPECT_EQ(testkit::AllocationCount() - before, 0u);
    event.Raise();
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(Objects + 1));
    EXPECT_EQ(calls.front(), "controller");
}

}  // namespace

ENGINE_REGISTER_TYPE(Owned);

namespace {

TEST(BindableEvents, DataBoundListenersRunAfterCodeListeners) {
    engine::RegisterMethod<Owned>("Poke", &Owned::Poke);
    engine::RegisterMethod<Owned>("PokeWith", &Owned::PokeWith);
    std::vector<std::string> calls;
    engine::World world;
    auto& owned = world.scene().CreateObject("owner").AddComponent<Owned>();
    owned.calls = &calls;
    engine::BindableEvent<> event;
    // The braces hold the target, the method's registered name and the argument. Poke takes no
    // argument, while the 7 in the next entry reaches PokeWith.
    event.BoundListeners().push_back({owned, "Poke", {}});
    event.BoundListeners().push_back({owned, "PokeWith", 7});
    // Added last yet expected first: the order follows the kind of listener, not the time of
    // adding.
    event.Add([&] { calls.push_back("code"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"code", "poked", "poked7"}));
}

}  // namespace

namespace {

class BaseReceiver : public engine::Behaviour {
public:
    int pokes = 0;
    void Poke() { ++pokes; }
};
class DerivedReceiver final : public BaseReceiver {};

}  // namespace

ENGINE_REGISTER_TYPE(BaseReceiver);
ENGINE_REGISTER_TYPE(DerivedReceiver);

namespace {

TEST(BindableEvents, MethodsRegisteredOnABaseClassServeItsSubclasses) {
    // Registered for the base only, while the receiver is a DerivedReceiver, so finding the name
    // depends on the search going up to the base class.
    engine::RegisterMethod<BaseReceiver>("Poke", &BaseReceiver::Poke);
    engine::World world;
    auto& receiver = world.scene().CreateObject("receiver").AddComponent<DerivedReceiver>();
    engine::BindableEvent<> event;
    event.BoundListeners().push_back({receiver, "Poke", {}});
    event.Invoke();
    EXPECT_EQ(receiver.pokes, 1);
}

}  // namespace
