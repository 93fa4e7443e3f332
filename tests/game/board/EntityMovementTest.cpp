/*
 * Drags vehicles that cannot merge across the board and checks where they end up. A press frees
 * the cell but leaves the vehicle's currentGridBox set, the vehicle then follows the pointer, and
 * the release puts it on a free cell or back on the remembered one. Moves are recorded through
 * OnEntityMoved, and the slot, the item's own cell and its position are checked against each
 * other. The last tests cover the events of press and release and the effect of disabling the
 * item.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VehicleBoardFixture.h"

namespace board_test {
namespace {

// The plain board move of an item that is not mergeable: a free cell under the pointer, or back to
// the cell it came from.
class EntityMovementTest : public VehicleBoardFixture {
protected:
    // Records every cell the item is put on.
    std::vector<game::GridBox*>& WatchMoves(game::Entity& item) {
        // Call it after the purchase, so that the first placement is not among the recorded moves.
        item.OnEntityMoved.Add([this](game::GridBox& cell) { moves.push_back(&cell); });
        return moves;
    }

    // With merging off, a release over another vehicle of the same level is a failed move and not
    // a merge.
    game::Entity_Vehicle& BuyPlain() {
        game::Entity_Vehicle& vehicle = Buy();
        vehicle.mergeable = false;
        return vehicle;
    }

    std::vector<game::GridBox*> moves;
};

TEST_F(EntityMovementTest, APressFreesTheCellAndTheItemFollowsThePointerAtItsOwnHeight) {
    game::Entity_Vehicle& vehicle = BuyPlain();
    const float height = vehicle.transform().position().y;
    // The target has the vehicle's own height, so the screen point made from it leads back to the
    // same x and z on the plane the vehicle is dragged in. The 0.01 tolerance below allows for
    // that round trip.
    const glm::vec3 pointer(-3.0f, height, 1.0f);
    script->Press(ScreenOf(vehicle)).MoveTo(ScreenOf(pointer));
    RunScript();
    EXPECT_TRUE(IsFree(Cell(0, 0)));
    EXPECT_EQ(PlacedOn(Cell(0, 0)), nullptr);
    EXPECT_EQ(vehicle.currentGridBox.Get(), &Cell(0, 0));  // kept, to come back to
    EXPECT_NEAR(vehicle.transform().position().x, pointer.x, 0.01f);
    EXPECT_FLOAT_EQ(vehicle.transform().position().y, height);
    EXPECT_NEAR(vehicle.transform().position().z, pointer.z, 0.01f);
}

TEST_F(EntityMovementTest, AReleaseOverAFreeCellMovesTheItemThereAndLeavesTheOldCellFree) {
    game::Entity_Vehicle& vehicle = BuyPlain();
    WatchMoves(vehicle);
    DragOnto(vehicle, Cell(2, 1));
    EXPECT_EQ(vehicle.currentGridBox.Get(), &Cell(2, 1));
    EXPECT_EQ(PlacedOn(Cell(2, 1)), &vehicle);
    EXPECT_FALSE(IsFree(Cell(2, 1)));
    EXPECT_TRUE(IsFree(Cell(0, 0)));
    // One event for the whole drag: neither leaving the old cell nor following the pointer counts
    // as a move.
    EXPECT_EQ(moves, std::vector<game::GridBox*>{&Cell(2, 1)});
    EXPECT_EQ(vehicle.transform().position(), SlotOf(Cell(2, 1)).transform().position());
}

// Every release that finds no free cell puts the item back where it came from.
enum class Drop { OntoOccupiedCell, OntoOwnCell, OffTheBoard };

class FailedPlainDrop : public EntityMovementTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(FailedPlainDrop, PutsTheItemBackOnItsOwnCell) {
    game::Entity_Vehicle& vehicle = BuyPlain();
    game::Entity_Vehicle& other = BuyPlain();
    // The second purchase must stand on (0,1), since the occupied-cell case aims there.
    ASSERT_EQ(other.currentGridBox.Get(), &Cell(0, 1));
    WatchMoves(vehicle);
    glm::vec2 target{};
    switch (GetParam()) {
        case Drop::OntoOccupiedCell: target = ScreenOf(Cell(0, 1)); break;
        case Drop::OntoOwnCell: target = ScreenOf(Cell(0, 0)); break;
        case Drop::OffTheBoard: target = ScreenOf(glm::vec3(-6.0f, 0.0f, 11.0f)); break;
    }
    Drag(ScreenOf(vehicle), target);
    EXPECT_EQ(vehicle.currentGridBox.Get(), &Cell(0, 0));
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
    EXPECT_EQ(PlacedOn(Cell(0, 1)), &other);
    EXPECT_EQ(other.currentGridBox.Get(), &Cell(0, 1));
    // Going back is a placement too, so OnEntityMoved is raised once with the old cell and
    // listeners hear of the failed drop.
    EXPECT_EQ(moves, std::vector<game::GridBox*>{&Cell(0, 0)});
    EXPECT_EQ(vehicle.transform().position(), SlotOf(Cell(0, 0)).transform().position());
    // Guards the occupied-cell case, where a merge would have raised this count.
    EXPECT_EQ(StatCount(game::StatType::Merged_Vehicles), 0);
}

INSTANTIATE_TEST_SUITE_P(Drops, FailedPlainDrop,
                         ::testing::Values(Drop::OntoOccupiedCell, Drop::OntoOwnCell, Drop::OffTheBoard));

TEST_F(EntityMovementTest, PressAndReleaseRaiseSelectedAndReleasedOnTheItem) {
    game::Entity_Vehicle& vehicle = BuyPlain();
    int selected = 0;
    int released = 0;
    vehicle.OnEntitySelected.Add([&] { ++selected; });
    vehicle.OnEntityReleased.Add([&] { ++released; });
    // Press and release are played in separate runs so that the counts can be read while the
    // vehicle is still held.
    script->Press(ScreenOf(vehicle));
    RunScript();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(released, 0);
    script->Release(ScreenOf(Cell(1, 1)));
    RunScript();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(released, 1);
}

TEST_F(EntityMovementTest, ADisabledItemIsNoLongerWiredToItsInput) {
    game::Entity_Vehicle& vehicle = BuyPlain();
    int selected = 0;
    vehicle.OnEntitySelected.Add([&] { ++selected; });
    vehicle.enabled(false);
    script->Tap(ScreenOf(vehicle));
    RunScript();
    EXPECT_EQ(selected, 0);
    // Enabling wires the input up again, and just once: a second subscription would make the next
    // tap count 2.
    vehicle.enabled(true);
    script->Tap(ScreenOf(vehicle));
    RunScript();
    EXPECT_EQ(selected, 1);
}

}  // namespace
}  // namespace board_test
