/*
 * Tests how the board finds free cells: the first free one, a free one with enough free
 * neighbours, and the one closest to a point. TryGetAvailableGrids walks the rows from the offset
 * row and, for more than one cell, gathers neighbours in the order kept in `directions`, which its
 * first call fills. TryGetNeighborAvailableGrids depends on that earlier call. Most results are
 * turned into (row, column) pairs by Positions, where (-1,-1) marks a cell the board does not
 * know. The remaining tests cover addressing, removed or slotless cells, visibility, the instance
 * and copying.
 */
#include "GridFixture.h"
#include "testkit/AllocationCounter.h"

namespace grid_test {
namespace {

using engine::LogKind;
using game::GridBox;
using GridList = std::vector<engine::Ref<GridBox>>;

class GridSearch : public GridFixture {};

TEST_F(GridSearch, ABoardWithoutRowsFindsNothing) {
    auto& board = MakeBoard({});
    // Both outputs start with a stray cell, to show that a failed search clears them instead of
    // leaving the old content.
    GridList found{engine::Ref<GridBox>(MakeCell(9, 9, nullptr))};
    EXPECT_FALSE(board.TryGetAvailableGrids(found, 1));
    EXPECT_TRUE(found.empty());
    engine::Ref<GridBox> closest = MakeCell(8, 8, nullptr);
    EXPECT_FALSE(board.TryGetClosestAvailableGrid({0, 0, 0}, closest));
    EXPECT_EQ(closest, nullptr);
}

struct FirstFreeCase {
    const char* name;
    int offSetX;
    std::vector<Cell> occupied;
    Cell expected;
};

class FirstFreeCell : public GridSearch, public ::testing::WithParamInterface<FirstFreeCase> {};

// One free cell: rows from _offSetX to the last, then from row 0; column 0 first within a row.
TEST_P(FirstFreeCell, FollowsTheRowOrderFromTheOffsetRow) {
    const FirstFreeCase& test = GetParam();
    auto& board = MakeBoard({3, 3, 3}, test.offSetX);
    Occupy(board, test.occupied);
    GridList found;
    ASSERT_TRUE(board.TryGetAvailableGrids(found, 1));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{test.expected}));
}

// The start row is the offset modulo the row count: with three rows, 3 gives row 0, 4 gives row 1
// and 3002 gives row 2. In WrapsPastRow0 rows 2 and 0 are full, so the search goes on to row 1.
INSTANTIATE_TEST_SUITE_P(
    Board3x3, FirstFreeCell,
    ::testing::Values(FirstFreeCase{"FromRow0", 0, {}, {0, 0}},
                      FirstFreeCase{"FromTheOffsetRow", 1, {}, {1, 0}},
                      FirstFreeCase{"ColumnsInOrder", 1, {{1, 0}, {1, 1}}, {1, 2}},
                      FirstFreeCase{"WrapsToRow0", 2, {{2, 0}, {2, 1}, {2, 2}}, {0, 0}},
                      FirstFreeCase{"WrapsPastRow0", 2, {{2, 0}, {2, 1}, {2, 2}, {0, 0}, {0, 1}, {0, 2}}, {1, 0}},
                      FirstFreeCase{"OffsetEqualToRowCount", 3, {}, {0, 0}},
                      FirstFreeCase{"OffsetBeyondRowCount", 4, {}, {1, 0}},
                      FirstFreeCase{"OffsetManyTimesTheRowCount", 3 * 1000 + 2, {}, {2, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A level's board is new: its first purchase (the first search) allocates nothing.
TEST_F(GridSearch, TheFirstSearchOfANewBoardAllocatesNothing) {
    auto& board = MakeBoard({3, 3});
    GridList found;
    // Reserved before counting starts, so that the list's own growth is not charged to the search.
    found.reserve(4);
    const std::size_t before = testkit::AllocationCount();
    // Asking for two cells brings in the neighbour search, and being the first call it also fills
    // the directions, so both fall within the counted span.
    ASSERT_TRUE(board.TryGetAvailableGrids(found, 2));
    EXPECT_EQ(testkit::AllocationCount() - before, 0u);
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(GridSearch, AFullBoardFindsNothingAndLeavesAnEmptyList) {
    auto& board = MakeBoard({3, 3, 3});
    FreeOnly(board, {});
    GridList found;
    EXPECT_FALSE(board.TryGetAvailableGrids(found, 1));
    EXPECT_TRUE(found.empty());
}

TEST_F(GridSearch, CountZeroOrNegativeYieldsTheFirstFreeCellAlone) {
    auto& board = MakeBoard({3, 3, 3}, 1);
    // Such counts are treated like 1 and still honour the offset, hence (1,0) and not (0,0).
    for (const int count : {0, -1, -7}) {
        GridList found;
        EXPECT_TRUE(board.TryGetAvailableGrids(found, count)) << count;
        EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{1, 0}})) << count;
    }
}

TEST_F(GridSearch, NeighboursComeInDirectionOrderNextColumnFirst) {
    auto& board = MakeBoard({3, 3, 3});
    FreeOnly(board, {{0, 0}, {0, 1}, {1, 0}});
    GridList found;
    ASSERT_TRUE(board.TryGetAvailableGrids(found, 3));
    // The start cell leads the list, then the next column (0,1) comes before the next row (1,0).
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{0, 0}, {0, 1}, {1, 0}}));
}

TEST_F(GridSearch, ACellWithTooFewFreeNeighboursIsPassedOver) {
    auto& board = MakeBoard({3, 3, 3});
    // (0,0) has two free neighbours, (1,1) has all four.
    GridList found;
    // The count includes the start cell, so 5 means a cell and all four neighbours, and (1,1) is
    // the first to have them. Its list shows the full direction order: next column, previous
    // column, next row, previous row.
    ASSERT_TRUE(board.TryGetAvailableGrids(found, 5));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{1, 1}, {1, 2}, {1, 0}, {2, 1}, {0, 1}}));

    // (0,0) is free but both its neighbours are taken, so the search moves on to (0,2), which has
    // (1,2) free in the next row.
    FreeOnly(board, {{0, 0}, {0, 2}, {1, 2}});
    ASSERT_TRUE(board.TryGetAvailableGrids(found, 2));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{0, 2}, {1, 2}}));
}

TEST_F(GridSearch, MoreThanFiveCellsNeverFit) {
    auto& board = MakeBoard({3, 3, 3});
    GridList found;
    // A cell and its four neighbours make five at most, so six fail even on an empty board.
    // Nothing partial is left in the list, unlike in the neighbour search.
    EXPECT_FALSE(board.TryGetAvailableGrids(found, 6));
    EXPECT_TRUE(found.empty());
}

TEST_F(GridSearch, NeighbourSearchUsesEachDirectionOnceAndKeepsAPartialListOnFailure) {
    auto& board = MakeBoard({3, 3, 3});
    GridList found;
    board.TryGetAvailableGrids(found, 1);  // fills the directions
    ASSERT_EQ(board.directions.size(), 4u);

    // Here the count is of neighbours alone, without the start cell. (0,0) has two, so asking for
    // three fails, yet the start and both neighbours stay in the list.
    EXPECT_FALSE(board.TryGetNeighborAvailableGrids({0, 0}, 3, found));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{0, 0}, {0, 1}, {1, 0}}));

    // The start cell is not tested.
    Occupy(board, {{1, 1}, {1, 0}});
    // The start (1,1) is occupied and still listed first. With (1,0) taken too, exactly the three
    // wanted neighbours remain.
    EXPECT_TRUE(board.TryGetNeighborAvailableGrids({1, 1}, 3, found));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{1, 1}, {1, 2}, {2, 1}, {0, 1}}));

    // A start outside the board is listed as none; its neighbours on the board still count.
    EXPECT_TRUE(board.TryGetNeighborAvailableGrids({-1, 0}, 1, found));
    // From (-1,0) the step to the next row lands on (0,0), the one neighbour on the board. The
    // start keeps its place in the list as a null entry, so callers must expect one.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], nullptr);
    EXPECT_EQ(Positions(board, {found[1]}), (std::vector<Cell>{{0, 0}}));
}

TEST_F(GridSearch, NeighbourSearchBeforeTheFirstFreeCellSearchFindsNoNeighbours) {
    auto& board = MakeBoard({3, 3, 3});
    GridList found;
    // The neighbour search does not fill the directions itself, so before a free-cell search it
    // has nowhere to look and gathers the start cell alone. Asking for 0 neighbours succeeds all
    // the same.
    EXPECT_FALSE(board.TryGetNeighborAvailableGrids({1, 1}, 1, found));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{1, 1}}));
    EXPECT_TRUE(board.TryGetNeighborAvailableGrids({1, 1}, 0, found));
    EXPECT_TRUE(board.directions.empty());
}

TEST_F(GridSearch, ClosestFreeCellPrefersTheFirstInRowOrderOnATie) {
    auto& board = MakeBoard({3, 3, 3}, 2);  // the offset plays no part here
    engine::Ref<GridBox> closest;
    // Equally far from (0,0), (0,1), (1,0) and (1,1).
    ASSERT_TRUE(board.TryGetClosestAvailableGrid({0.5f, 0.0f, 0.5f}, closest));
    EXPECT_EQ(Positions(board, {closest}), (std::vector<Cell>{{0, 0}}));
    // With (0,0) taken the other three still tie, and (0,1) is the next in row order.
    Occupy(board, {{0, 0}});
    ASSERT_TRUE(board.TryGetClosestAvailableGrid({0.5f, 0.0f, 0.5f}, closest));
    EXPECT_EQ(Positions(board, {closest}), (std::vector<Cell>{{0, 1}}));

    // The distance is measured in 3-D, to the cell's own position.
    ASSERT_TRUE(board.TryGetClosestAvailableGrid({2.2f, 5.0f, 1.9f}, closest));
    // Cell (2,2) is off by 0.2 in x and 0.1 in z. The height of 5 adds the same 25 to every
    // squared distance, so it changes neither the order nor whether a cell is found.
    EXPECT_EQ(Positions(board, {closest}), (std::vector<Cell>{{2, 2}}));
    FreeOnly(board, {});
    // `closest` still holds (2,2) from the call before, so the null below shows that a failure
    // resets it.
    EXPECT_FALSE(board.TryGetClosestAvailableGrid({0, 0, 0}, closest));
    EXPECT_EQ(closest, nullptr);
}

TEST_F(GridSearch, CellsAreAddressedByRowAndColumnOnRaggedRows) {
    auto& board = MakeBoard({3, 1, 2});
    EXPECT_EQ(board.GetGrid(1, 0)->name(), "Cell 1,0");
    EXPECT_EQ(board.GetGrid(2, 1)->name(), "Cell 2,1");
    // The column is checked against its own row: (1,1) and (2,2) would fit the longest row but lie
    // past the end of rows with one and two cells.
    for (const Cell& outside : std::vector<Cell>{{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {1, 1}, {2, 2}}) {
        EXPECT_EQ(board.GetGrid(outside.first, outside.second), nullptr) << outside.first << "," << outside.second;
    }
    EXPECT_FALSE(board.IsGridAvailable(nullptr));

    glm::ivec2 index{5, 5};
    EXPECT_TRUE(board.TryGetGridIndex(board.GetGrid(2, 1), index));
    EXPECT_EQ(index, glm::ivec2(2, 1));
    GridBox& laneEntry = MakeCell(7, 7, nullptr);  // a cell in no row
    // A failed lookup sets the index to (0,0), which is also a real cell, so the return value must
    // be checked before the index is used.
    EXPECT_FALSE(board.TryGetGridIndex(&laneEntry, index));
    EXPECT_EQ(index, glm::ivec2(0, 0));
    EXPECT_FALSE(board.TryGetGridIndex(nullptr, index));
}

TEST_F(GridSearch, ARemovedCellIsNoLongerFound) {
    auto& board = MakeBoard({2});
    engine::Destroy(board.GetGrid(0, 0)->sceneObject());
    world.Step();
    // The reference in the row now reads as null but its entry stays, so the other cell keeps
    // column 1.
    EXPECT_EQ(board.GetGrid(0, 0), nullptr);
    GridList found;
    ASSERT_TRUE(board.TryGetAvailableGrids(found, 1));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{0, 1}}));
}

TEST_F(GridSearch, ACellWithoutASlotIsNeverFreeAndIsReportedOnce) {
    engine::ScopedLogCapture log;
    auto& board = MakeBoard({2});
    board.GetGrid(0, 0)->slot = nullptr;
    GridList found;
    ASSERT_TRUE(board.TryGetAvailableGrids(found, 1));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{0, 1}}));
    // Three searches in all meet the slotless cell, this one and the closest-cell search included,
    // but the error is logged once.
    board.TryGetAvailableGrids(found, 1);
    engine::Ref<GridBox> closest;
    board.TryGetClosestAvailableGrid({0, 0, 0}, closest);
    EXPECT_EQ(Positions(board, {closest}), (std::vector<Cell>{{0, 1}}));
    EXPECT_EQ(log.Count(LogKind::Error), 1u);
    EXPECT_TRUE(log.Contains(LogKind::Error, "'Cell 0,0' has no slot"));
}

TEST_F(GridSearch, ANegativeOffsetIsReportedAndStillWrapsOntoTheBoard) {
    engine::ScopedLogCapture log;
    // An offset of -1 wraps to the last row, 2. In C++ -1 % 3 is -1, so a bare remainder would not
    // give a valid row.
    auto& board = MakeBoard({3, 3, 3}, -1);
    GridList found;
    ASSERT_TRUE(board.TryGetAvailableGrids(found, 1));
    EXPECT_EQ(Positions(board, found), (std::vector<Cell>{{2, 0}}));
    board.TryGetAvailableGrids(found, 1);
    EXPECT_EQ(log.Count(LogKind::Error), 1u);
}

TEST_F(GridSearch, HidingAndShowingTheBoardTogglesItsObject) {
    auto& board = MakeBoard({1});
    GridBox* cell = board.GetGrid(0, 0);
    board.HideGrids();
    EXPECT_FALSE(board.sceneObject().activeSelf());
    // The cell goes inactive through its parent, so showing the board brings it back without
    // touching the cell.
    EXPECT_FALSE(cell->sceneObject().activeInHierarchy());
    board.ShowGrids();
    EXPECT_TRUE(cell->sceneObject().activeInHierarchy());
}

TEST_F(GridSearch, IsReachedThroughItsSingleInstance) {
    EXPECT_EQ(game::VehicleGridController::Instance(), nullptr);
    auto& board = MakeBoard({1});
    EXPECT_EQ(game::VehicleGridController::Instance(), &board);
}

TEST_F(GridSearch, ACopyOfABoardPointsAtItsOwnCells) {
    // The board, its cell and its slot are built among the templates, linked by references that
    // the copy has to redirect to its own children.
    engine::SceneObject& boardTemplate = world.templates().CreateObject("Board");
    auto& board = boardTemplate.AddComponent<game::VehicleGridController>();
    board._offSetX = 1;
    engine::SceneObject& cellObject = world.templates().CreateObject("Cell", &boardTemplate.transform());
    auto& cell = cellObject.AddComponent<GridBox>();
    cell.slot = world.templates().CreateObject("Slot", &cellObject.transform()).AddComponent<game::Slot>();
    board.grids.push_back({{engine::Ref<GridBox>(cell)}});

    auto& copy = engine::Instantiate(board);
    EXPECT_EQ(copy._offSetX, 1);
    ASSERT_EQ(copy.grids.size(), 1u);
    ASSERT_EQ(copy.grids[0].columns.size(), 1u);
    GridBox* copiedCell = copy.grids[0].columns[0].Get();
    ASSERT_NE(copiedCell, nullptr);
    EXPECT_FALSE(copiedCell->sceneObject().IsTemplate());
    // Had the reference stayed on the template's cell, its parent would be the template board and
    // not the copy.
    EXPECT_EQ(copiedCell->transform().parent(), &copy.transform());
    EXPECT_EQ(copiedCell->slot->transform().parent(), &copiedCell->transform());
    // The copy starts without directions, like a newly built board, and gets them from its first
    // free-cell search.
    EXPECT_TRUE(copy.directions.empty());
}

}  // namespace
}  // namespace grid_test
