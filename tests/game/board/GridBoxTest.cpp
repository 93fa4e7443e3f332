/*
 * Checks a single cell: placing an item on its slot, removing or replacing it, and toggling the
 * highlight marker. The slot holds the availability flag and the placed item, while the item holds
 * a reference back to the cell, and the tests look at both sides because they do not always change
 * together. Cells come from the fixture, whose items sit on inactive objects, so nothing but the
 * calls made here moves them.
 */
#include "GridFixture.h"

#include "engine/core/Transform.h"

namespace grid_test {
namespace {

using game::GridBox;

class GridCells : public GridFixture {};

TEST_F(GridCells, PlacingPutsTheItemOnTheSlotAndTellsIt) {
    auto& board = MakeBoard({2});
    GridBox& cell = *board.GetGrid(0, 1);
    game::Entity& item = MakeItem("Vehicle_1");
    // Rotation and scale are set to unusual values so that a placement which reset them would be
    // noticed.
    const glm::quat turned = engine::QuatFromEuler({0, 90, 0});
    item.transform().rotation(turned);
    item.transform().localScale({2, 2, 2});
    std::vector<GridBox*> moves;
    item.OnEntityMoved.Add([&moves](GridBox& to) { moves.push_back(&to); });

    cell.PlaceItemOnSlot(item);
    // Cell (0,1) stands at (1, 0, 0) and its slot half a unit higher, so an item put on the cell
    // itself would have y 0.
    EXPECT_EQ(item.transform().position(), glm::vec3(1.0f, 0.5f, 0.0f));  // the slot's position
    EXPECT_NEAR(glm::dot(item.transform().rotation(), turned), 1.0f, 1e-6f);
    EXPECT_EQ(item.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_FALSE(cell.slot->isAvailable);
    EXPECT_EQ(cell.slot->PlacedItem.Get(), &item);
    EXPECT_EQ(item.currentGridBox.Get(), &cell);
    EXPECT_EQ(moves, std::vector<GridBox*>{&cell});
    EXPECT_FALSE(board.IsGridAvailable(&cell));
}

TEST_F(GridCells, RemovingFreesTheCellButTheItemRemembersIt) {
    auto& board = MakeBoard({1});
    GridBox& cell = *board.GetGrid(0, 0);
    game::Entity& item = MakeItem("Vehicle_1");
    cell.PlaceItemOnSlot(item);
    cell.RemoveItemFromSlot();
    EXPECT_TRUE(cell.slot->isAvailable);
    EXPECT_EQ(cell.slot->PlacedItem, nullptr);
    EXPECT_EQ(item.currentGridBox.Get(), &cell);
    EXPECT_TRUE(board.IsGridAvailable(&cell));
}

TEST_F(GridCells, PlacingOnAnOccupiedCellReplacesItsItem) {
    auto& board = MakeBoard({1});
    GridBox& cell = *board.GetGrid(0, 0);
    game::Entity& first = MakeItem("first");
    game::Entity& second = MakeItem("second");
    cell.PlaceItemOnSlot(first);
    cell.PlaceItemOnSlot(second);
    EXPECT_EQ(cell.slot->PlacedItem.Get(), &second);
    // The replaced item is not told: both items now name this cell, and the slot's PlacedItem
    // alone says which one stands there.
    EXPECT_EQ(first.currentGridBox.Get(), &cell);
    EXPECT_FALSE(cell.slot->isAvailable);
}

TEST_F(GridCells, HighlightTogglesTheMarkerWhenThereIsOne) {
    engine::ScopedLogCapture log;
    auto& board = MakeBoard({2});
    GridBox& marked = *board.GetGrid(0, 0);
    engine::SceneObject& marker = world.scene().CreateObject("Highlight", &marked.transform());
    marker.SetActive(false);
    marked._highlight = marker;
    marked.Highlight(true);
    EXPECT_TRUE(marker.activeSelf());
    marked.Highlight(false);
    EXPECT_FALSE(marker.activeSelf());

    // The marker is optional, so a cell without one takes both calls without logging anything.
    GridBox& plain = *board.GetGrid(0, 1);
    plain.Highlight(true);
    plain.Highlight(false);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(GridCells, ACellWithoutASlotTakesNoItem) {
    engine::ScopedLogCapture log;
    GridBox& cell = MakeCell(0, 0, nullptr);
    // MakeCell always adds a slot, so it is taken away again here.
    cell.slot = nullptr;
    game::Entity& item = MakeItem("Vehicle_1");
    cell.PlaceItemOnSlot(item);
    cell.RemoveItemFromSlot();
    EXPECT_EQ(item.currentGridBox, nullptr);
    // Placing and removing together log one error, and the item is left without a cell.
    EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);
}

}  // namespace
}  // namespace grid_test
