/*
 * Plays scripted pointer gestures against a bought vehicle and checks what its input controller
 * makes of them. A gesture is queued on the fixture's script in screen coordinates, and stepping
 * the world then feeds it to the controller, so nothing happens until the frames run. The tests
 * count the press, drag and release callbacks, look at the cell the vehicle ends on, and ask the
 * controller directly for the cell or board point under the pointer. Screen points depend on the
 * camera's pose, so they stand for other places once the camera has moved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "VehicleBoardFixture.h"

namespace board_test {
namespace {

// Counts the three pointer callbacks of one item.
struct PointerCounts {
    int down = 0;
    int drag = 0;
    int up = 0;
};

class InputControllerTest : public VehicleBoardFixture {
protected:
    // The handlers capture the fixture and add to its one set of counters, so watching two items
    // in a test would mix their counts. Call it before the gesture, since callbacks raised earlier
    // are not counted.
    PointerCounts& Watch(game::Entity& item) {
        game::InputController& input = *item.inputController;
        input.onMouseDownDelegate.Add([this] { ++counts.down; });
        input.onMouseDragDelegate.Add([this] { ++counts.drag; });
        input.onMouseUpDelegate.Add([this] { ++counts.up; });
        return counts;
    }

    PointerCounts counts;
};

TEST_F(InputControllerTest, APressDragAndReleaseOnTheItemRaiseOnePressADragPerHeldFrameAndOneRelease) {
    game::Entity_Vehicle& vehicle = Buy();
    Watch(vehicle);
    script->Drag(ScreenOf(vehicle), ScreenOf(Cell(1, 1)), 4);
    world.Step();  // the press frame raises the press and one drag
    EXPECT_EQ(counts.down, 1);
    EXPECT_EQ(counts.drag, 1);
    EXPECT_TRUE(vehicle.inputController->Dragging());
    RunScript();
    EXPECT_EQ(counts.down, 1);
    // One drag came from the press frame and four more from the rest of the script, matching the 4
    // move frames passed to Drag.
    EXPECT_EQ(counts.drag, 5);
    EXPECT_EQ(counts.up, 1);
    EXPECT_FALSE(vehicle.inputController->Dragging());
    EXPECT_EQ(PlacedOn(Cell(1, 1)), &vehicle);
}

TEST_F(InputControllerTest, APressAndAReleaseInOneFrameRaiseThePressAndTheReleaseAndNoDrag) {
    game::Entity_Vehicle& vehicle = Buy();
    Watch(vehicle);
    script->Tap(ScreenOf(vehicle));
    RunScript();
    EXPECT_EQ(counts.down, 1);
    EXPECT_EQ(counts.drag, 0);
    EXPECT_EQ(counts.up, 1);
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
}

TEST_F(InputControllerTest, AReleaseFarFromTheItemStillEndsItsPressAndTheItemGoesBackToItsCell) {
    game::Entity_Vehicle& vehicle = Buy();
    Watch(vehicle);
    const glm::vec2 empty = ScreenOf(glm::vec3(-6.0f, 0.0f, 12.0f));  // no cell, no lane
    Drag(ScreenOf(vehicle), empty, 3);
    EXPECT_EQ(counts.up, 1);
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
    EXPECT_FALSE(IsFree(Cell(0, 0)));
    // An exact comparison: the vehicle is put back on the slot's own position, not left near it by
    // the last drag.
    EXPECT_EQ(vehicle.transform().position(), SlotOf(Cell(0, 0)).transform().position());
}

TEST_F(InputControllerTest, APressOnAnItemHiddenBehindAnotherInTheItemLayersRaisesNothingForIt) {
    game::Entity_Vehicle& vehicle = Buy();
    Watch(vehicle);
    engine::SceneObject& cover = world.scene().CreateObject("Cover");
    // The cover shares the item layer but has no input controller, so a pointer ray that meets it
    // first finds nothing to press and does not go on to the vehicle.
    cover.layer(EntityLayer);
    // Three units up the line of sight from the vehicle to the camera.
    const glm::vec3 atVehicle = vehicle.transform().position();
    cover.transform().position(atVehicle + 3.0f * glm::normalize(camera->transform().position() - atVehicle));
    cover.AddComponent<engine::BoxCollider>().size({2.0f, 0.2f, 2.0f});
    Drag(ScreenOf(vehicle), ScreenOf(Cell(2, 2)), 2);
    EXPECT_EQ(counts.down + counts.drag + counts.up, 0);
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
}

TEST_F(InputControllerTest, ItemsAndCellsBeyondAHundredUnitsAlongThePointerRayAreOutOfReach) {
    game::Entity_Vehicle& vehicle = Buy();
    Watch(vehicle);
    const glm::vec2 onVehicle = ScreenOf(vehicle);
    const glm::vec2 onCell = ScreenOf(Cell(1, 1));
    camera->transform().position(camera->transform().position() + glm::vec3(0.0f, 90.0f, 0.0f));
    // The same points, seen from 120 units up.
    Drag(ScreenOf(vehicle), ScreenOf(Cell(1, 1)), 2);
    EXPECT_EQ(counts.down, 0);
    script->MoveTo(ScreenOf(Cell(1, 1)));
    RunScript();
    EXPECT_EQ(vehicle.inputController->GetGridBoxAtMousePosition(), nullptr);

    camera->transform().position(camera->transform().position() - glm::vec3(0.0f, 90.0f, 0.0f));
    script->MoveTo(onCell);
    RunScript();
    EXPECT_EQ(vehicle.inputController->GetGridBoxAtMousePosition(), &Cell(1, 1));
    Drag(onVehicle, onCell, 1);
    EXPECT_EQ(counts.down, 1);
}

TEST_F(InputControllerTest, TheCellLookupAnswersOnlyTheGridBoxOfTheObjectHitItself) {
    game::Entity_Vehicle& vehicle = Buy();
    game::GridBox& cell = Cell(1, 2);
    // The lid is a child of the cell and floats 0.3 above it, so the ray meets the lid first. The
    // lid has no GridBox of its own, and the lookup does not climb to the parent to find one.
    engine::SceneObject& lid = world.scene().CreateObject("Lid", &cell.transform());
    lid.layer(GridBoxLayer);
    lid.transform().localPosition({0.0f, 0.3f, 0.0f});
    lid.AddComponent<engine::BoxCollider>().size({1.0f, 0.1f, 1.0f});
    script->MoveTo(ScreenOf(cell));
    RunScript();
    EXPECT_EQ(vehicle.inputController->GetGridBoxAtMousePosition(), nullptr);
    // Against another layer set the lid is not there and the cell is found.
    lid.layer(RayBlockLayer);
    // No frame is stepped after the layer change, so the lookup must cast its ray when called.
    EXPECT_EQ(vehicle.inputController->GetGridBoxAtMousePosition(), &cell);
    // With this mask the ray can meet the lid but not the cell, and the answer is null again.
    EXPECT_EQ(vehicle.inputController->GetGridBoxAtMousePosition(engine::LayerMask{1u << RayBlockLayer}), nullptr);
}

// The board point is snapped to whole units with halves going to the even neighbour.
struct SnapCase {
    glm::vec3 point;
    glm::vec3 snapped;
};

class InputSnapTest : public ::testing::TestWithParam<SnapCase> {};

// For example (3.5, 7, 0.5) becomes (4, 0, 0): 3.5 goes up and 0.5 goes down to reach an even
// number, and the height is dropped. The comparison is exact, which also holds for a negative zero
// from -0.5 because it equals 0.
TEST_P(InputSnapTest, SnapsXAndZHalvesToEvenAtHeightZero) {
    EXPECT_EQ(game::InputController::SnapToBoard(GetParam().point), GetParam().snapped);
}

INSTANTIATE_TEST_SUITE_P(Points, InputSnapTest,
                         ::testing::Values(SnapCase{{2.5f, 0.5f, -1.5f}, {2.0f, 0.0f, -2.0f}},
                                           SnapCase{{3.5f, 7.0f, 0.5f}, {4.0f, 0.0f, 0.0f}},
                                           SnapCase{{-2.5f, 0.0f, -0.5f}, {-2.0f, 0.0f, 0.0f}},
                                           SnapCase{{-2.25f, 1.0f, 1.75f}, {-2.0f, 0.0f, 2.0f}}));

TEST_F(InputControllerTest, ThePointerPointOnTheBoardPlaneIsKeptUnroundedAndSnappedBeside) {
    game::Entity_Vehicle& vehicle = Buy();
    const float height = vehicle.transform().position().y;  // the plane runs through the item
    const glm::vec3 target(-2.3f, height, 1.6f);
    script->MoveTo(ScreenOf(target));
    RunScript();
    const glm::vec3 smooth = vehicle.inputController->GetDragTransformPosition();
    EXPECT_NEAR(smooth.x, target.x, 0.01f);
    EXPECT_NEAR(smooth.y, height, 1e-4f);
    EXPECT_NEAR(smooth.z, target.z, 0.01f);
    EXPECT_EQ(vehicle.inputController->SmoothMousePosition(), smooth);
    EXPECT_EQ(vehicle.inputController->MousePosition(), glm::vec3(-2.0f, 0.0f, 2.0f));
}

TEST_F(InputControllerTest, APointerRayThatMissesTheBoardPlaneLeavesTheLastPointInPlace) {
    game::Entity_Vehicle& vehicle = Buy();
    const glm::vec3 onPlane(-4.0f, vehicle.transform().position().y, 2.0f);
    script->MoveTo(ScreenOf(onPlane));
    RunScript();
    const glm::vec3 before = vehicle.inputController->GetDragTransformPosition();
    camera->transform().rotation(engine::QuatFromEuler({-90.0f, 0.0f, 0.0f}));  // looking at the sky
    script->MoveTo({100.0f, 100.0f});
    RunScript();
    EXPECT_EQ(vehicle.inputController->GetDragTransformPosition(), before);
    // Shows that the kept point was a real hit on the plane; two equal default points would pass
    // the first check as well.
    EXPECT_NEAR(before.z, onPlane.z, 0.01f);
    EXPECT_EQ(vehicle.inputController->MousePosition(), glm::vec3(-4.0f, 0.0f, 2.0f));
}

TEST_F(InputControllerTest, ADisabledControllerRaisesNothingAndKeepsItsPress) {
    game::Entity_Vehicle& vehicle = Buy();
    Watch(vehicle);
    script->Press(ScreenOf(vehicle));
    RunScript();
    ASSERT_TRUE(vehicle.inputController->Dragging());
    vehicle.inputController->enabled(false);
    script->MoveTo(ScreenOf(Cell(2, 2))).Release(ScreenOf(Cell(2, 2)));
    RunScript();
    EXPECT_EQ(counts.drag, 1);
    EXPECT_EQ(counts.up, 0);
    // The release went by while the controller was off, so its press is still open.
    EXPECT_TRUE(vehicle.inputController->Dragging());
}

TEST_F(InputControllerTest, AVehicleTakenAwayInTheMiddleOfADragComesBackFromItsPoolWithoutAPress) {
    game::Entity_Vehicle& vehicle = Buy();
    script->Press(ScreenOf(vehicle)).MoveTo(ScreenOf(Cell(1, 1)));
    RunScript();
    ASSERT_TRUE(vehicle.inputController->Dragging());
    vehicle.DestroyEntity();  // the level is disposed, say, while the finger is still down
    world.Step();
    // The pool hands its idle clones out first in first out; buy until this one comes back.
    ASSERT_TRUE(BuyUntil(vehicle));
    // The cell is read after the purchase, because other clones may have come out first and taken
    // the earlier cells.
    game::GridBox* cell = vehicle.currentGridBox.Get();
    script->MoveTo(ScreenOf(Cell(2, 2)));
    RunScript();
    // The script has not released the pointer, so a press that survived the pool would pull the
    // vehicle towards Cell(2, 2) during these frames.
    world.StepFrames(3);
    EXPECT_FALSE(vehicle.inputController->Dragging());
    EXPECT_EQ(vehicle.transform().position(), cell->slot->transform().position());
}

}  // namespace
}  // namespace board_test
