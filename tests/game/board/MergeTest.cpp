/*
 * Drops one vehicle on another and checks when the two become a single vehicle of the next level.
 * Purchases fill the board in order, so the first vehicle stands on Cell(0, 0) as the target and
 * the second on Cell(0, 1) as the one dragged. A recorder writes the items' move, destroy and
 * merge events into one list, which lets a test compare their order across vehicles. Other tests
 * cover drops that must change nothing and products made without a pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VehicleBoardFixture.h"
#include "engine/log/ScopedLogCapture.h"

namespace board_test {
namespace {

class MergeTest : public VehicleBoardFixture {
protected:
    // The clone the pool of `level` hands out next.
    game::Entity& NextFromPool(int level) { return *PoolOf(level).DeactiveObjects().front(); }

    // Labels are copied into the handlers because these outlive the call, while the item is held
    // by reference and has to stay alive. Events raised before the call are not in the list.
    void Record(game::Entity& item, const std::string& label) {
        item.OnEntityMoved.Add(
            [this, label](game::GridBox& cell) { events.push_back(label + " moved to " + cell.name()); });
        item.OnEntityDestroyed.Add([this, label](game::Entity&) { events.push_back(label + " destroyed"); });
        item.OnEntityMerged.Add([this, label, &item](game::Entity& merged, game::Entity&) {
            events.push_back(label + " merged" + (&merged == &item ? "" : " (wrong item)"));
        });
    }

    std::vector<std::string> events;
};

TEST_F(MergeTest, TwoLevelOneVehiclesMergeIntoOneLevelTwoVehicleOnTheCellDroppedOn) {
    game::Entity_Vehicle& target = Buy();
    game::Entity_Vehicle& dragged = Buy();
    // Picked out before the merge so that listeners are in place when the product is put on its
    // cell.
    game::Entity& product = NextFromPool(2);
    Record(target, "target");
    Record(dragged, "dragged");
    Record(product, "product");
    game::Entity* productSeenByMerge = nullptr;
    target.OnEntityMerged.Add([&](game::Entity&, game::Entity& made) { productSeenByMerge = &made; });

    DragOnto(dragged, Cell(0, 0));

    // The product is on its cell before the two old vehicles go, and the merge is announced last,
    // so its listeners see the finished board.
    EXPECT_EQ(events, (std::vector<std::string>{"product moved to Cell00", "dragged destroyed", "target destroyed",
                                                "target merged", "dragged merged"}));
    EXPECT_EQ(productSeenByMerge, &product);
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &product);
    EXPECT_EQ(product.currentGridBox.Get(), &Cell(0, 0));
    EXPECT_EQ(static_cast<game::Entity_Vehicle&>(product).Level(), 2);
    EXPECT_TRUE(IsFree(Cell(0, 1)));
    EXPECT_EQ(target.currentGridBox.Get(), nullptr);
    EXPECT_EQ(dragged.currentGridBox.Get(), nullptr);
    // Both merged vehicles went back to their pool.
    EXPECT_FALSE(target.sceneObject().activeSelf());
    EXPECT_FALSE(dragged.sceneObject().activeSelf());
    EXPECT_EQ(OutOfPool(1), 0);
    EXPECT_EQ(OutOfPool(2), 1);
    EXPECT_EQ(StatCount(game::StatType::Merged_Vehicles), 1);
    // A merge does not count as a purchase, so this stays at the two made above.
    EXPECT_EQ(StatCount(game::StatType::Purchased_Vehicles), 2);
}

// Every drop that does not merge puts the dragged vehicle back on its own cell and changes
// nothing else.
enum class Partner { OtherLevel, TopLevel, UnknownKind, OwnCell, NoCell };

class FailedMerge : public MergeTest, public ::testing::WithParamInterface<Partner> {};

TEST_P(FailedMerge, PutsTheDraggedVehicleBackAndChangesNothingElse) {
    std::unique_ptr<game::ItemType> strangerKind;
    int draggedLevel = 1;
    int partnerLevel = 1;
    if (GetParam() == Partner::OtherLevel) partnerLevel = 2;
    // Two vehicles of the highest level match each other, but there is no level above for a
    // product.
    if (GetParam() == Partner::TopLevel) draggedLevel = partnerLevel = VehicleLevels;
    game::Entity_Vehicle& partner = Buy(partnerLevel);
    game::Entity_Vehicle& dragged = Buy(draggedLevel);
    if (GetParam() == Partner::UnknownKind) {
        // Same kind by value, another asset: tables key on the asset itself.
        strangerKind = std::make_unique<game::ItemType>();
        dragged.mergeData->ownType = strangerKind.get();
    }
    Record(dragged, "dragged");
    Record(partner, "partner");
    glm::vec2 target = ScreenOf(Cell(0, 0));
    if (GetParam() == Partner::OwnCell) target = ScreenOf(Cell(0, 1));
    if (GetParam() == Partner::NoCell) target = ScreenOf(glm::vec3(-4.0f, 0.0f, 10.0f));

    Drag(ScreenOf(dragged), target);

    // Going back raises a move event for the old cell as well; no destroy or merge event may join
    // it.
    EXPECT_EQ(events, std::vector<std::string>{"dragged moved to Cell01"});
    EXPECT_EQ(PlacedOn(Cell(0, 1)), &dragged);
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &partner);
    EXPECT_EQ(dragged.currentGridBox.Get(), &Cell(0, 1));
    EXPECT_TRUE(dragged.sceneObject().activeSelf());
    EXPECT_TRUE(partner.sceneObject().activeSelf());
    EXPECT_EQ(StatCount(game::StatType::Merged_Vehicles), 0);
    EXPECT_EQ(vehicles->EntityCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Partners, FailedMerge,
                         ::testing::Values(Partner::OtherLevel, Partner::TopLevel, Partner::UnknownKind,
                                           Partner::OwnCell, Partner::NoCell));

TEST_F(MergeTest, WithoutPoolingTheProductIsClonedAndTheMergedVehiclesAreDestroyed) {
    game::Entity_Vehicle& target = Buy();
    game::Entity_Vehicle& dragged = Buy();
    // The target decides; the dragged vehicle's own flag does not matter.
    target.mergeController->_pooling = false;
    // A Ref turns false once its object is destroyed. The plain references above must not be used
    // after the release frame, when both vehicles are gone.
    const engine::Ref<game::Entity_Vehicle> targetRef = target;
    const engine::Ref<game::Entity_Vehicle> draggedRef = dragged;
    const int idleLevelTwo = IdleInPool(2);
    game::Entity* productSeen = nullptr;
    target.OnEntityMerged.Add([&](game::Entity&, game::Entity& made) { productSeen = &made; });

    script->Drag(ScreenOf(dragged), ScreenOf(Cell(0, 0)), 3);
    // Stops one frame before the release, to show that hovering over the target does not merge
    // yet.
    world.StepFrames(script->framesLeft() - 1);
    ASSERT_EQ(productSeen, nullptr);
    world.Step();  // the release frame: merged and destroyed, removed at the end of it
    ASSERT_NE(productSeen, nullptr);
    EXPECT_EQ(PlacedOn(Cell(0, 0)), productSeen);
    EXPECT_EQ(productSeen->sceneObject().name(), "Vehicle_2");
    EXPECT_EQ(IdleInPool(2), idleLevelTwo);
    EXPECT_EQ(OutOfPool(2), 0);
    EXPECT_FALSE(targetRef);
    EXPECT_FALSE(draggedRef);
    EXPECT_EQ(StatCount(game::StatType::Merged_Vehicles), 1);
}

TEST_F(MergeTest, AProductWithoutAPoolLeavesBothVehiclesAsTheyWereAndIsReported) {
    game::Entity_Vehicle& target = Buy();
    game::Entity_Vehicle& dragged = Buy();
    // Index 1 is the template for level 2, the product of two level 1 vehicles.
    templates[1]->type = static_cast<game::EntityType>(17);  // names no pool
    engine::ScopedLogCapture log;
    DragOnto(dragged, Cell(0, 0));
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "Pool doesn't exists!"));
    // Without a product the target keeps its cell and the dragged vehicle goes home, as after a
    // drop that does not match.
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &target);
    EXPECT_EQ(PlacedOn(Cell(0, 1)), &dragged);
    EXPECT_EQ(dragged.currentGridBox.Get(), &Cell(0, 1));
    EXPECT_TRUE(target.sceneObject().activeSelf());
    EXPECT_EQ(StatCount(game::StatType::Merged_Vehicles), 0);
}

}  // namespace
}  // namespace board_test
