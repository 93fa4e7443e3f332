/*
 * Checks where vehicles end up: which cell a purchase takes, and what a release over the board or
 * over a lane does to the dragged vehicle. A purchase goes to the first free cell or to a fixed
 * spawn cell and fails when there is none. A release over a lane hands the vehicle from its board
 * controllers to a path cart, while a release that finds no lane or cell sends it home. The
 * highlight tests leave the pointer down between script runs, so they can look at the lanes in the
 * middle of a drag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "VehicleBoardFixture.h"

namespace board_test {
namespace {

class PlacementTest : public VehicleBoardFixture {
protected:
    // Buys one vehicle for each of the nine cells of the 3 by 3 board. A failed ASSERT here ends
    // this helper but not the test that called it.
    void FillBoard() {
        for (int i = 0; i < 9; ++i) ASSERT_TRUE(vehicles->CreateEntity());
    }
    engine::PathCart& CartOf(game::Entity_Vehicle& vehicle) { return *vehicle.GetComponent<engine::PathCart>(); }
    bool Highlighted(int lane) const { return lanes[static_cast<std::size_t>(lane)].highlight->activeSelf(); }
};

TEST_F(PlacementTest, APurchaseOnAFullBoardReturnsFalseAndTakesOrCountsNothing) {
    FillBoard();
    // Nine vehicles came from a pool that starts with four clones, so the counts are compared
    // before and after the refused purchase rather than with fixed numbers.
    const int idle = IdleInPool(1);
    const int out = OutOfPool(1);
    EXPECT_FALSE(vehicles->CreateEntity());
    EXPECT_EQ(vehicles->GetCreatedEntityAmount(), 9);
    EXPECT_EQ(vehicles->EntityCount(), 9);
    EXPECT_EQ(StatCount(game::StatType::Purchased_Vehicles), 9);
    EXPECT_EQ(IdleInPool(1), idle);
    EXPECT_EQ(OutOfPool(1), out);
}

TEST_F(PlacementTest, PurchasesFillTheBoardFromTheOffsetRowColumnZeroFirst) {
    // Rows are visited from the offset and wrap round: with offset 1 on three rows the order is 1,
    // 2, 0. Columns still start at 0.
    board->_offSetX = 1;
    std::vector<game::GridBox*> cells;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(vehicles->CreateEntity());
        cells.push_back(vehicles->entityList.back()->currentGridBox.Get());
    }
    const std::vector<game::GridBox*> expected{&Cell(1, 0), &Cell(1, 1), &Cell(1, 2), &Cell(2, 0), &Cell(2, 1),
                                               &Cell(2, 2), &Cell(0, 0), &Cell(0, 1), &Cell(0, 2)};
    EXPECT_EQ(cells, expected);
}

TEST_F(PlacementTest, AFixedSpawnCellTakesEveryPurchaseAndBlocksThemWhileOccupied) {
    vehicles->_spawnPosition = Cell(2, 2);
    ASSERT_TRUE(vehicles->CreateEntity());
    game::Entity_Vehicle& first = static_cast<game::Entity_Vehicle&>(*vehicles->entityList.back());
    EXPECT_EQ(first.currentGridBox.Get(), &Cell(2, 2));
    EXPECT_FALSE(vehicles->CreateEntity());  // other cells are free, the spawn cell is not
    EXPECT_EQ(vehicles->GetCreatedEntityAmount(), 1);
    EXPECT_EQ(StatCount(game::StatType::Purchased_Vehicles), 1);
    world.Step();
    // Moving the vehicle off the spawn cell is what lets the next purchase through.
    DragOnto(first, Cell(0, 0));
    ASSERT_EQ(PlacedOn(Cell(0, 0)), &first);
    ASSERT_TRUE(vehicles->CreateEntity());
    EXPECT_EQ(vehicles->entityList.back()->currentGridBox.Get(), &Cell(2, 2));
}

TEST_F(PlacementTest, ThePurchasedTypeFollowsVehicleTypeAtTheMomentOfThePurchase) {
    vehicles->VehicleType(game::EntityType::Vehicle_3);
    ASSERT_TRUE(vehicles->CreateEntity());
    auto& bought = static_cast<game::Entity_Vehicle&>(*vehicles->entityList.back());
    EXPECT_EQ(bought.type, game::EntityType::Vehicle_3);
    EXPECT_EQ(bought.Level(), 3);
    EXPECT_EQ(OutOfPool(3), 1);
    vehicles->VehicleType(game::EntityType::Vehicle_1);
    ASSERT_TRUE(vehicles->CreateEntity());
    EXPECT_EQ(vehicles->entityList.back()->type, game::EntityType::Vehicle_1);
}

TEST_F(PlacementTest, AVehicleDroppedOnALaneStartsItsRunPathOffsetBeforeThePathEndTowardsTheStart) {
    game::Entity_Vehicle& vehicle = Buy();
    engine::PathCart& cart = CartOf(vehicle);
    const float length = lanes[0].path->Length();
    // Listening after the vehicle's own handlers: sees the cart right after the drop.
    float startPosition = -1.0f;
    glm::vec3 modelForwardAtDrop{0.0f};
    glm::quat rotationAtDrop{1.0f, 0.0f, 0.0f, 0.0f};
    // The values are copied inside the handler because the cart drives on and changes them in the
    // frames that follow.
    vehicle.inputController->onMouseUpDelegate.Add([&] {
        startPosition = cart.position;
        modelForwardAtDrop = vehicle._gfx->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        rotationAtDrop = vehicle.transform().localRotation();
    });
    Drag(ScreenOf(vehicle), LanePoint(0));

    EXPECT_FLOAT_EQ(startPosition, length - vehiclePathOffset);
    EXPECT_EQ(vehicle.currentGridBox.Get(), lanes[0].cell);
    EXPECT_EQ(PlacedOn(*lanes[0].cell), &vehicle);
    EXPECT_TRUE(IsFree(Cell(0, 0)));
    // The three board controllers go off together, so the vehicle can be neither dragged nor
    // merged from here on.
    EXPECT_FALSE(vehicle.inputController->enabled());
    EXPECT_FALSE(vehicle.movementController->enabled());
    EXPECT_FALSE(vehicle.mergeController->enabled());
    EXPECT_EQ(vehicle.sceneObject().tag(), "Vehicle");
    EXPECT_FALSE(vehicle._collider->isTrigger());
    EXPECT_TRUE(vehicle._lineMovement->enabled());
    EXPECT_EQ(cart.path.Get(), lanes[0].path);
    // The speed is negative because the cart starts near the path's end and drives towards
    // distance 0.
    EXPECT_FLOAT_EQ(cart.speed, -vehicleLaneSpeed);
    EXPECT_TRUE(cart.enabled());
    // The model turns half round; the vehicle takes the lane cell's rotation, then its cart's.
    EXPECT_LT(glm::distance(modelForwardAtDrop, glm::vec3(0.0f, 0.0f, -1.0f)), 1e-4f);
    // Multiplying a rotation by (0, 0, 1) gives the direction it faces, here that of the lane
    // cell's slot.
    EXPECT_LT(glm::distance(rotationAtDrop * glm::vec3(0, 0, 1), lanes[0].cell->slot->transform().forward()), 1e-4f);

    world.StepFrames(30);  // half a second
    // Thirty frames at 60 a second are 0.5 s, so the cart has gone back by half its speed per
    // second.
    EXPECT_NEAR(cart.position, length - vehiclePathOffset - 0.5f * vehicleLaneSpeed, 0.1f);
    const glm::vec3 onPath = lanes[0].path->EvaluatePosition(cart.position, engine::PathUnits::Distance);
    EXPECT_LT(glm::distance(vehicle.transform().position(), onPath), 1e-3f);
    EXPECT_GT(vehicle.transform().position().z, lanes[0].cell->transform().position().z);  // away from the board
    EXPECT_EQ(vehicle._gfx->localScale(), laneScale);
    // Facing the way it drives: towards the path's start.
    EXPECT_GT((vehicle._gfx->rotation() * glm::vec3(0, 0, 1)).z, 0.99f);

    // The vehicle is off the board for good: it can no longer be pressed.
    script->Tap(ScreenOf(vehicle));
    RunScript();
    EXPECT_EQ(vehicle.currentGridBox.Get(), lanes[0].cell);
    EXPECT_EQ(vehicle.sceneObject().tag(), "Vehicle");
}

TEST_F(PlacementTest, ALaneThatAlreadyHoldsAVehicleTakesTheNextOneToo) {
    game::Entity_Vehicle& first = Buy();
    game::Entity_Vehicle& second = Buy();
    Drag(ScreenOf(first), LanePoint(0));
    Drag(ScreenOf(second), LanePoint(0, 3.0f));
    EXPECT_EQ(second.currentGridBox.Get(), lanes[0].cell);
    // The lane cell names the newest vehicle. The first one keeps its tag and its running cart
    // although the cell no longer points to it.
    EXPECT_EQ(PlacedOn(*lanes[0].cell), &second);
    EXPECT_EQ(second.sceneObject().tag(), "Vehicle");
    EXPECT_EQ(first.sceneObject().tag(), "Vehicle");
    EXPECT_TRUE(CartOf(first).enabled());
    EXPECT_TRUE(CartOf(second).enabled());
    EXPECT_TRUE(IsFree(Cell(0, 0)));
    EXPECT_TRUE(IsFree(Cell(0, 1)));
}

TEST_F(PlacementTest, AReleaseOverALaneBehindABlockLayerIsAnOrdinaryBoardRelease) {
    game::Entity_Vehicle& vehicle = Buy();
    engine::SceneObject& block = world.scene().CreateObject("Block");
    block.layer(RayBlockLayer);
    // Five units up the line of sight from the lane point the vehicle is dropped on to the camera.
    const glm::vec3 onLane = lanes[0].cell->transform().position() + glm::vec3(0.0f, 0.0f, 6.0f);
    block.transform().position(onLane + 5.0f * glm::normalize(camera->transform().position() - onLane));
    // The block lies between the camera and the lane point, so the release finds no lane, and with
    // no board cell there either the vehicle goes home.
    block.AddComponent<engine::BoxCollider>().size({3.0f, 0.2f, 3.0f});
    Drag(ScreenOf(vehicle), LanePoint(0));
    EXPECT_EQ(vehicle.currentGridBox.Get(), &Cell(0, 0));
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
    EXPECT_EQ(vehicle.sceneObject().tag(), "Untagged");
    EXPECT_TRUE(vehicle.inputController->enabled());
    EXPECT_FALSE(vehicle._lineMovement->enabled());
}

TEST_F(PlacementTest, TheHighlightFollowsTheHoveredLaneStaysOverTheBoardAndGoesAtTheRelease) {
    game::Entity_Vehicle& vehicle = Buy();
    ASSERT_FALSE(Highlighted(0));
    // There is no release in the script, so it ends with the pointer held and the drag still going
    // on.
    script->Press(ScreenOf(vehicle)).MoveTo(LanePoint(0));
    RunScript();
    EXPECT_TRUE(Highlighted(0));
    EXPECT_FALSE(Highlighted(1));
    script->MoveTo(LanePoint(1));
    RunScript();
    EXPECT_FALSE(Highlighted(0));
    EXPECT_TRUE(Highlighted(1));
    script->MoveTo(ScreenOf(Cell(1, 1)));
    RunScript();
    // A board cell is no lane, so hovering it leaves the last highlight on.
    EXPECT_TRUE(Highlighted(1));
    script->MoveTo(LanePoint(0));
    RunScript();
    EXPECT_TRUE(Highlighted(0));
    EXPECT_FALSE(Highlighted(1));
    script->MoveTo(ScreenOf(Cell(1, 1))).Release(ScreenOf(Cell(1, 1)));
    RunScript();
    EXPECT_FALSE(Highlighted(0));
    EXPECT_FALSE(Highlighted(1));
    EXPECT_EQ(PlacedOn(Cell(1, 1)), &vehicle);
    EXPECT_EQ(vehicle.sceneObject().tag(), "Untagged");
}

TEST_F(PlacementTest, HoveringALaneWithoutACellSwitchesTheOldHighlightOffAndForgetsIt) {
    game::Entity_Vehicle& vehicle = Buy();
    // Tagged as a lane, on the lane layer, but built without an entry cell.
    engine::SceneObject& broken = world.scene().CreateObject("BrokenLane");
    // Tag, layer and collider are enough for the pointer to take this object for a lane.
    broken.tag("CombatLine");
    broken.layer(GameGridLayer);
    broken.transform().position({-3.0f, 0.0f, 10.0f});
    broken.AddComponent<engine::BoxCollider>().size({3.0f, 0.2f, 3.0f});
    script->Press(ScreenOf(vehicle)).MoveTo(LanePoint(0));
    RunScript();
    ASSERT_TRUE(Highlighted(0));
    script->MoveTo(ScreenOf(broken.transform().position()));
    RunScript();
    EXPECT_FALSE(Highlighted(0));
    // Forgetting the old lane matters for the next step: coming back to lane 0 has to light it
    // again.
    EXPECT_FALSE(vehicle.GetComponent<game::MovementController_Vehicle>()->_highlightedGrid);
    script->MoveTo(LanePoint(0));
    RunScript();
    EXPECT_TRUE(Highlighted(0));
    // Released over the broken lane: no cell to drop on, so the vehicle goes back to its own.
    script->MoveTo(ScreenOf(broken.transform().position())).Release(ScreenOf(broken.transform().position()));
    RunScript();
    EXPECT_EQ(PlacedOn(Cell(0, 0)), &vehicle);
    EXPECT_EQ(vehicle.sceneObject().tag(), "Untagged");
}

}  // namespace
}  // namespace board_test
