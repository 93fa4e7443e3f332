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
