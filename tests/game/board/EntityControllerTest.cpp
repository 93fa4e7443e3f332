/*
 * Checks how the controller counts purchases, lists its items and passes on their destruction. A
 * purchase is appended to entityList and raises the purchase count; a merge takes both partners
 * off the list and appends the product, while the count stays. The tests buy through the fixture
 * or CreateEntity, merge with a real drag, and then compare the whole list in order. Some raise
 * events by hand or edit the list to reach the handlers directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VehicleBoardFixture.h"

namespace board_test {
namespace {

class EntityControllerTest : public VehicleBoardFixture {
protected:
    std::vector<game::Entity*> List() const {
        std::vector<game::Entity*> list;
        for (const auto& entry : vehicles->entityList) list.push_back(entry.Get());
        return list;
    }
    // A missing item gives -1, so a level comparison fails instead of reading through null.
    static int LevelOf(const game::Entity* item) { return item ? item->mergeData->level : -1; }

    // The product now standing on a cell after a merge there.
    game::Entity& MergeOnto(game::Entity& dragged, game::Entity& target) {
        // The cell is taken before the drag because the merge uses up the target; the product is
        // then looked up by that cell.
        game::GridBox& cell = *target.currentGridBox;
        DragOnto(dragged, cell);
        return *PlacedOn(cell);
    }
};

// The purchase limit: -1 is none; otherwise reached once the purchases made reach it.
struct LimitCase {
    int maxEntity;
    int entityCount;
    bool onLimit;
};

class EntityLimit : public VehicleBoardFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(EntityLimit, OnLimitComparesPurchasesWithTheLimit) {
    // Both numbers are set directly, so a case such as 1000 purchases needs none to be made.
    vehicles->maxEntity = GetParam().maxEntity;
    vehicles->entityCount = GetParam().entityCount;
    EXPECT_EQ(vehicles->OnLimit(), GetParam().onLimit);
    EXPECT_EQ(vehicles->GetMaxEntityAmount(), GetParam().maxEntity);
    EXPECT_EQ(vehicles->GetCreatedEntityAmount(), GetParam().entityCount);
}

// The limit holds from its value upwards, not just at it: 7 purchases against 3 are still on the
// limit. A limit of 0 is reached before the first purchase, while -1 is not reached even at 1000.
INSTANTIATE_TEST_SUITE_P(Limits, EntityLimit,
                         ::testing::Values(LimitCase{-1, 0, false}, LimitCase{-1, 1000, false}, LimitCase{3, 2, false},
                                           LimitCase{3, 3, true}, LimitCase{3, 7, true}, LimitCase{0, 0, true}));

TEST_F(EntityControllerTest, TheLimitOfThreeIsReachedAtTheThirdPurchase) {
    vehicles->maxEntity = 3;
    // OnLimit is read before each purchase, at counts 0, 1 and 2, and turns true once the count is
    // 3.
    for (int purchase = 1; purchase <= 3; ++purchase) {
        EXPECT_FALSE(vehicles->OnLimit());
        ASSERT_TRUE(vehicles->CreateEntity());
    }
    EXPECT_TRUE(vehicles->OnLimit());
    EXPECT_TRUE(vehicles->CreateEntity());  // the buttons consult the limit, not the purchase
    EXPECT_EQ(vehicles->GetCreatedEntityAmount(), 4);
}

TEST_F(EntityControllerTest, TheListFollowsMergeProductsSoThatItReadsAsTheTutorialsExpect) {
    game::Entity& a = Buy();
    game::Entity& b = Buy();
    EXPECT_EQ(List(), (std::vector<game::Entity*>{&a, &b}));
    // The entry before the latest purchase is a partner of its level.
    EXPECT_EQ(LevelOf(List()[0]), LevelOf(&b));

    std::vector<game::Entity*> destroyed;
    vehicles->OnEntityDestroyed.Add([&](game::Entity& item) { destroyed.push_back(&item); });
    game::Entity& p = MergeOnto(b, a);
    // The dragged item is announced first, then the one it was dropped on.
    EXPECT_EQ(destroyed, (std::vector<game::Entity*>{&b, &a}));
    EXPECT_EQ(List(), (std::vector<game::Entity*>{&p}));

    game::Entity& c = Buy();
    game::Entity& d = Buy();
    // The list goes from {p} to {p, c, d} and then to {p, q}: p keeps its place and the new
    // product joins at the end.
    game::Entity& q = MergeOnto(d, c);
    ASSERT_EQ(List(), (std::vector<game::Entity*>{&p, &q}));
    EXPECT_EQ(LevelOf(&p), 2);
    EXPECT_EQ(LevelOf(&q), 2);

    // A product merged in its turn leaves the list and its own product comes in.
    game::Entity& r = MergeOnto(q, p);
    EXPECT_EQ(List(), (std::vector<game::Entity*>{&r}));
    EXPECT_EQ(LevelOf(&r), 3);
    EXPECT_EQ(vehicles->EntityCount(), 1);
    // Purchases are not given back by merging: four were made though one item is left. The three
    // merges used up two items each, hence six destroyed events.
    EXPECT_EQ(vehicles->GetCreatedEntityAmount(), 4);
    EXPECT_EQ(destroyed.size(), 6u);
}

TEST_F(EntityControllerTest, AVehicleThatDroveOffStaysListedUntilItsObjectComesBackInANewLife) {
    game::Entity_Vehicle& a = Buy();
    game::Entity_Vehicle& b = Buy();
    Drag(ScreenOf(a), LanePoint(0));
    ASSERT_EQ(a.sceneObject().tag(), "Vehicle");
    EXPECT_EQ(List(), (std::vector<game::Entity*>{&a, &b}));
    a.GetComponent<game::Vehicle_Combat>()->DestroyVehicle();
    // Neither the lane drop nor the destruction in the lane takes `a` off the list, so the entry
    // outlives the vehicle's time on the board.
    EXPECT_EQ(List(), (std::vector<game::Entity*>{&a, &b}));

    // Vehicle_1's idle clones come out first in first out; `a` is the last of them now.
    std::vector<game::Entity*> bought;
    // Buys until the pool hands `a` out again. The bound on the pool size turns a vehicle that
    // never returns into a failure instead of an endless loop.
    while (bought.empty() || bought.back() != &a) {
        ASSERT_TRUE(vehicles->CreateEntity());
        bought.push_back(vehicles->entityList.back().Get());
        ASSERT_LE(bought.size(), static_cast<std::size_t>(InitialPoolSize));
    }
    // `a` must show up once, at the end as the latest purchase; its old place in front of `b` is
    // gone.
    std::vector<game::Entity*> expected{&b};
    expected.insert(expected.end(), bought.begin(), bought.end());
    EXPECT_EQ(List(), expected);
    // A single listener on each event shows that the second life did not subscribe on top of the
    // first.
    EXPECT_EQ(a.OnEntityDestroyed.ListenerCount(), 1u);
    EXPECT_EQ(a.OnEntityMerged.ListenerCount(), 1u);
}

TEST_F(EntityControllerTest, ASecondAnnouncementOfTheSameItemChangesNeitherTheListNorTheListeners) {
    game::Entity& a = Buy();
    game::Entity& b = Buy();
    const std::size_t destroyedListeners = a.OnEntityDestroyed.ListenerCount();
    const std::size_t mergedListeners = a.OnEntityMerged.ListenerCount();
    // Raises the creation event by hand for an item that is already listed and subscribed to.
    vehicles->OnEntityCreated.Invoke(a);
    EXPECT_EQ(List(), (std::vector<game::Entity*>{&a, &b}));
    EXPECT_EQ(a.OnEntityDestroyed.ListenerCount(), destroyedListeners);
    EXPECT_EQ(a.OnEntityMerged.ListenerCount(), mergedListeners);
}

TEST_F(EntityControllerTest, TheDestroyedHandlerRaisesNothingForAnItemNoLongerListed) {
    game::Entity& a = Buy();
    game::Entity& b = Buy();
    int raised = 0;
    vehicles->OnEntityDestroyed.Add([&](game::Entity&) { ++raised; });
    vehicles->entityList.erase(vehicles->entityList.begin());  // `a` is taken off the list from outside
    // Erasing the entry does not unsubscribe anyone, so this call can still arrive at the
    // controller, which must then pass nothing on. `b`, still listed, shows the normal case below.
    a.OnEntityDestroyed.Invoke(a);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(List(), (std::vector<game::Entity*>{&b}));
    b.OnEntityDestroyed.Invoke(b);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(List().empty());
}

TEST_F(EntityControllerTest, EnablingTheControllerAgainDoesNotListItTwice) {
    vehicles->enabled(false);
    vehicles->enabled(true);
    // Checked apart from the list: a repeated announcement of an item is ignored, so a doubled
    // subscription would not show as a double entry.
    EXPECT_EQ(vehicles->OnEntityCreated.ListenerCount(), 1u);
    game::Entity& a = Buy();
    EXPECT_EQ(List(), (std::vector<game::Entity*>{&a}));
}

}  // namespace
}  // namespace board_test
