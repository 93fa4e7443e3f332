#include <gtest/gtest.h>

#include <memory>

#include "engine/time/World.h"

namespace {

using engine::World;

TEST(Worlds, TheNewestWorldIsCurrentAndTheOneBeforeComesBackWhenItGoes) {
    World first;
    EXPECT_EQ(&World::Current(), &first);
    {
        World second;
        EXPECT_EQ(&World::Current(), &second);
    }
    EXPECT_EQ(&World::Current(), &first);
}

// Destroying worlds in any order never leaves the current world pointing at one that is gone.
TEST(Worlds, WorldsDestroyedOutOfOrderLeaveNoDanglingCurrentWorld) {
    struct Case {
        const char* name;
        int order[3];  // which of worlds 0, 1, 2 (made in that order) goes first, second, third
    };
    const Case cases[] = {
        {"newest first", {2, 1, 0}}, {"oldest first", {0, 1, 2}}, {"middle first", {1, 2, 0}},
        {"middle then oldest", {1, 0, 2}}, {"oldest then newest", {0, 2, 1}}, {"newest then oldest", {2, 0, 1}},
    };
    for (const Case& test : cases) {
        ASSERT_EQ(World::CurrentOrNull(), nullptr);
        std::unique_ptr<World> worlds[3];
        for (auto& world : worlds) world = std::make_unique<World>();
        for (const int index : test.order) {
            worlds[index].reset();
            World* const current = World::CurrentOrNull();
            int alive = 0;
            bool currentIsAlive = false;
            for (const auto& world : worlds) {
                if (!world) continue;
                ++alive;
                currentIsAlive |= world.get() == current;
            }
            EXPECT_EQ(current != nullptr, alive > 0) << test.name;
            EXPECT_TRUE(current == nullptr || currentIsAlive) << test.name << ": the current world is gone";
            if (current) current->Step();  // it is usable
        }
        EXPECT_EQ(World::CurrentOrNull(), nullptr) << test.name;
    }
}

TEST(Worlds, TheWorldBeforeComesBackEvenWhenANewerOneWentFirst) {
    auto oldest = std::make_unique<World>();
    auto middle = std::make_unique<World>();
    auto newest = std::make_unique<World>();
    middle.reset();  // not current: the newest stays current
    EXPECT_EQ(&World::Current(), newest.get());
    newest.reset();  // the world before it has gone, so the newest that still exists takes over
    EXPECT_EQ(&World::Current(), oldest.get());
}

}  // namespace

namespace systems_test {

struct Ticker : engine::WorldSystem {};
struct FastTicker final : Ticker {};
struct Painter final : engine::WorldSystem {};
// A facet some systems also have, reached by a cross-cast from WorldSystem.
struct Named {
    virtual ~Named() = default;
    int id = 7;
};
struct NamedTicker final : engine::WorldSystem, Named {};

}  // namespace systems_test

// A system is found by its own type or a base: always the first one added that is one, asked once
// or many times, before or after others are added, and only in its own world.
TEST(Worlds, GetSystemFindsTheFirstSystemOfATypeInItsOwnWorld) {
    using namespace systems_test;
    World world;
    EXPECT_EQ(world.GetSystem<Ticker>(), nullptr);
    Painter& painter = world.AddSystem<Painter>();
    EXPECT_EQ(world.GetSystem<Ticker>(), nullptr);
    FastTicker& fast = world.AddSystem<FastTicker>();
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(world.GetSystem<Ticker>(), &fast);
        EXPECT_EQ(world.GetSystem<FastTicker>(), &fast);
        EXPECT_EQ(world.GetSystem<Painter>(), &painter);
    }
    world.AddSystem<Ticker>();  // a later one of the same base does not take over
    EXPECT_EQ(world.GetSystem<Ticker>(), &fast);
    EXPECT_EQ(world.GetSystem<Named>(), nullptr);
    NamedTicker& named = world.AddSystem<NamedTicker>();
    for (int ask = 0; ask < 2; ++ask) {
        ASSERT_EQ(world.GetSystem<Named>(), static_cast<Named*>(&named));
        EXPECT_EQ(world.GetSystem<Named>()->id, 7);
    }
    World other;
    EXPECT_EQ(other.GetSystem<Painter>(), nullptr);
    EXPECT_EQ(other.GetSystem<Ticker>(), nullptr);
    Painter& otherPainter = other.AddSystem<Painter>();
    EXPECT_EQ(other.GetSystem<Painter>(), &otherPainter);
    EXPECT_EQ(world.GetSystem<Painter>(), &painter);
}
