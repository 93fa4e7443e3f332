/*
 * Follows vehicles through their pooled lives: bought, put on a lane, removed, and handed out
 * again as the same object. The tests disturb a vehicle's state in one life and check that removal
 * or the next purchase restores it, so nothing leaks from life to life. Scale tweens and wheel
 * rotation are checked by stepping the world and comparing transforms. The last fixture disposes a
 * whole level with vehicles in several states and expects an empty board.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/WorldText.h"
#include "game/board/VehicleBoardFixture.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController_LevelBehaviour.h"

namespace board_test {
namespace {

// Counts the physics steps of the world it is in.
class PhysicsStepCounter final : public engine::Behaviour {
public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

class VehicleLifeTest : public VehicleBoardFixture {
protected:
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 0.5
    // gives acos 60 and an angle of 120 degrees. The absolute value is needed because q and -q are
    // the same rotation, and the cap at 1 keeps a rounding error from making acos return NaN.
    static float AngleBetween(const glm::quat& a, const glm::quat& b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
};

TEST_F(VehicleLifeTest, AVehicleBackFromItsPoolIsSetUpForTheBoardAgain) {
    game::Entity_Vehicle& vehicle = Buy();
    // Both rotations are taken before the lane run, which may turn the model and the vehicle;
    // removal has to bring them back.
    const glm::quat gfxRotation = vehicle._gfx->localRotation();
    const glm::quat ownRotation = vehicle.transform().localRotation();
    game::Vehicle_Combat& combat = *vehicle.GetComponent<game::Vehicle_Combat>();
    EXPECT_EQ(vehicle._levelText->text(), "1");
    EXPECT_EQ(vehicle._gfx->localScale(), boardScale);
    EXPECT_TRUE(vehicle._collider->isTrigger());

    DropOnLane(vehicle);
    world.StepFrames(40);
    combat.GetDamage(1.0f);
    // Switched on by hand, so that finding it off in the next life shows that it was reset.
    combat._destroyEffect->SetActive(true);
    combat.DestroyVehicle();
    EXPECT_FALSE(vehicle.sceneObject().activeSelf());
    EXPECT_EQ(vehicle.sceneObject().tag(), "Untagged");
    EXPECT_TRUE(vehicle._collider->isTrigger());
    EXPECT_FALSE(vehicle._lineMovement->enabled());
    EXPECT_FALSE(vehicle.GetComponent<engine::PathCart>()->enabled());
    EXPECT_FALSE(vehicle._lineMovement->_vehicleWheelRotate->enabled());
    EXPECT_LT(AngleBetween(vehicle._gfx->localRotation(), gfxRotation), 1e-3f);
    EXPECT_LT(AngleBetween(vehicle.transform().localRotation(), ownRotation), 1e-3f);

    // Other idle vehicles may come out first, so buying goes on until this very object returns;
    // otherwise the checks below would look at a vehicle still in its pool.
    ASSERT_TRUE(BuyUntil(vehicle)) << "the pool never handed the vehicle out again";
    EXPECT_TRUE(vehicle.sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(combat._healt, vehicleMaxHealth);
    EXPECT_FALSE(combat._destroyEffect->activeSelf());
    EXPECT_EQ(vehicle._levelText->text(), "1");
    EXPECT_EQ(vehicle._gfx->localScale(), boardScale);
    EXPECT_EQ(vehicle.sceneObject().tag(), "Untagged");
    EXPECT_TRUE(vehicle._collider->isTrigger());
    EXPECT_TRUE(vehicle.inputController->enabled());
    EXPECT_TRUE(vehicle.movementController->enabled());
    EXPECT_TRUE(vehicle.mergeController->enabled());
    EXPECT_FALSE(vehicle._lineMovement->enabled());

    // It works on the board like a new one, and merges.
    world.Step();
    game::Entity& partner = *vehicles->entityList.front();
    ASSERT_NE(&partner, &vehicle);
    // Kept before the drag, because the merged vehicle is looked up on this cell afterwards.
    game::GridBox* partnerCell = partner.currentGridBox.Get();
    DragOnto(vehicle, *partnerCell);
    EXPECT_EQ(dynamic_cast<game::Entity_Vehicle*>(PlacedOn(*partnerCell))->Level(), 2);
}

TEST_F(VehicleLifeTest, EachVehicleShowsTheLevelOfItsMergeData) {
    for (int level = 1; level <= VehicleLevels; ++level) {
        EXPECT_EQ(Buy(level)._levelText->text(), std::to_string(level));
    }
}

TEST_F(VehicleLifeTest, AVehicleRemovedWhileGrowingForTheLaneStopsGrowingUntilItsNextLife) {
    game::Entity_Vehicle& vehicle = DropOnLane(Buy());
    world.StepFrames(6);  // a tenth of the half-second scale tween
    vehicle.GetComponent<game::Vehicle_Combat>()->DestroyVehicle();
    const glm::vec3 reached = vehicle._gfx->localScale();
    // A scale strictly between the two sizes shows that the tween was cut off midway; the 60
    // frames that follow would reveal one still running.
    EXPECT_GT(reached.x, boardScale.x);
    EXPECT_LT(reached.x, laneScale.x);
    world.StepFrames(60);
    EXPECT_EQ(vehicle._gfx->localScale(), reached);
    ASSERT_TRUE(BuyUntil(vehicle)) << "the pool never handed the vehicle out again";
    // Time for a tween left over from the earlier life to show itself on the reused vehicle.
    world.StepFrames(60);
    EXPECT_EQ(vehicle._gfx->localScale(), boardScale);
}

TEST_F(VehicleLifeTest, TheWheelsTurnBySpeedDegreesEachPhysicsStepOnlyWhileOnTheLane) {
    game::Entity_Vehicle& vehicle = Buy();
    game::Rotation& wheels = *vehicle._lineMovement->_vehicleWheelRotate.Get();
    engine::Transform& wheel = *wheels._wheels.front();
    auto& counter = world.scene().CreateObject("Counter").AddComponent<PhysicsStepCounter>();
    world.StepFrames(10);
    // The quaternion 1, 0, 0, 0 has w first and is the identity: on the board the wheel has not
    // turned at all.
    EXPECT_LT(AngleBetween(wheel.localRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);

    DropOnLane(vehicle);
    ASSERT_TRUE(wheels.enabled());
    const glm::quat start = wheel.localRotation();
    // The turn is measured against counted physics steps, since a number of frames need not give
    // the same number of steps. The baseline is taken after the drop, so steps run during the drop
    // do not count.
    const int stepsBefore = counter.steps;
    world.StepFrames(7);
    const int steps = counter.steps - stepsBefore;
    ASSERT_GT(steps, 0);
    // Multiplying on the right turns the wheel about its own x axis, on top of the rotation it
    // already had.
    const glm::quat expected = start * glm::angleAxis(glm::radians(wheelDegreesPerStep * steps), glm::vec3(1, 0, 0));
    EXPECT_LT(AngleBetween(wheel.localRotation(), expected), 1e-2f);

    // The flag is flipped during the run, so the wheel must turn back from where it stands, by the
    // same angle per step.
    wheels._turnRight = false;
    const glm::quat before = wheel.localRotation();
    const int stepsAtTurn = counter.steps;
    world.StepFrames(4);
    const int backSteps = counter.steps - stepsAtTurn;
    const glm::quat back = before * glm::angleAxis(glm::radians(-wheelDegreesPerStep * backSteps), glm::vec3(1, 0, 0));
    EXPECT_LT(AngleBetween(wheel.localRotation(), back), 1e-2f);
}

class VehicleDisposal : public VehicleLifeTest {
protected:
    game::LevelBehaviour& LevelTemplate() {
        return world.templates().CreateObject("Level").AddComponent<game::LevelBehaviour>();
    }
};

TEST_F(VehicleDisposal, DisposingTheLevelSendsEveryVehicleOnTheBoardAndOnTheLanesBackToItsPool) {
    game::LevelController_LevelBehaviour adjustor;
    adjustor._levelsOrdered.emplace_back(&LevelTemplate());
    ASSERT_NE(adjustor.CreateLevel(), nullptr);

    std::vector<game::Entity_Vehicle*> inPlay;
    inPlay.push_back(&DropOnLane(Buy(), 0));
    inPlay.push_back(&DropOnLane(Buy(), 1));
    inPlay.push_back(&Buy(3));
    game::Entity_Vehicle& target = Buy();
    DragOnto(Buy(), *target.currentGridBox);
    inPlay.push_back(dynamic_cast<game::Entity_Vehicle*>(PlacedOn(Cell(0, 0))));
    ASSERT_NE(inPlay.back(), nullptr);
    // One mid-drag, finger down.
    game::Entity_Vehicle& held = Buy();
    // Pressed and moved without a release, so the drag is still open when the level is disposed.
    script->Press(ScreenOf(held)).MoveTo(ScreenOf(Cell(2, 2)));
    RunScript();
    inPlay.push_back(&held);
    world.StepFrames(20);

    adjustor.DisposeLevel();

    for (game::Entity_Vehicle* vehicle : inPlay) {
        EXPECT_FALSE(vehicle->sceneObject().activeSelf()) << vehicle->name();
        EXPECT_EQ(vehicle->sceneObject().tag(), "Untagged");
        EXPECT_TRUE(vehicle->_collider->isTrigger());
    }
    for (int level = 1; level <= VehicleLevels; ++level) EXPECT_EQ(OutOfPool(level), 0) << level;
    // The event belongs to the class and not to this level, so a listener left on it would outlast
    // the test.
    EXPECT_FALSE(game::LevelAdjustor::LevelDisposed.HasListeners());
    // The finger comes up only after the held vehicle is gone, so the end of the drag has to cope
    // with that.
    script->Release(ScreenOf(Cell(2, 2)));
    RunScript();
}

}  // namespace
}  // namespace board_test
