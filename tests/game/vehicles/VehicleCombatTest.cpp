/*
 * Exercises the combat component of vehicles on a built board: damage, direct removal and the
 * trigger of a wall on the lane. Most tests buy a vehicle, drop it on a lane, act on it, and then
 * read the outcome from its health, its active flag and the pool counts. A removed vehicle stays a
 * valid object because it goes back to its pool, so the tests keep using the same reference after
 * it has left play.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/board/VehicleBoardFixture.h"

namespace board_test {
namespace {

class VehicleCombatTest : public VehicleBoardFixture {
protected:
    explicit VehicleCombatTest(const TemplateOverrides& overrides = {}) : VehicleBoardFixture(overrides) {}
    game::Vehicle_Combat& CombatOf(game::Entity_Vehicle& vehicle) {
        return *vehicle.GetComponent<game::Vehicle_Combat>();
    }
    // Back in its pool: inactive and idle there.
    bool Pooled(const game::Entity_Vehicle& vehicle) const { return !vehicle.sceneObject().activeSelf(); }
};

// Damage comes off the health; the vehicle leaves play at 0 or below.
struct DamageCase {
    std::vector<float> hits;
    int removedAtHit;  // 0: stays in play
    float healthLeft;
};

// The hits below are written for a level-1 vehicle of health 3.
class VehicleDamage : public VehicleCombatTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // The maximum is set on the level-1 template, so the vehicle bought in the test starts with
    // it.
    VehicleDamage()
        : VehicleCombatTest([](BoardScene& scene) { scene.TemplatePart<game::Vehicle_Combat>(1)._maxHealt = 3.0f; }) {}
};

TEST_P(VehicleDamage, TakesEachHitAndLeavesPlayWhenTheHealthRunsOut) {
    const DamageCase& sample = GetParam();
    game::Entity_Vehicle& vehicle = DropOnLane(Buy());
    game::Vehicle_Combat& combat = CombatOf(vehicle);
    ASSERT_FLOAT_EQ(combat._healt, 3.0f);
    int removedAt = 0;
    for (std::size_t i = 0; i < sample.hits.size(); ++i) {
        combat.GetDamage(sample.hits[i]);
        // Only the first removal is recorded, counted from 1 so that 0 can mean never. With hits
        // 5, 1, 1 the last two land on a pooled vehicle and the result stays 1.
        if (removedAt == 0 && Pooled(vehicle)) removedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(removedAt, sample.removedAtHit);
    if (sample.removedAtHit == 0) {
        EXPECT_FLOAT_EQ(combat._healt, sample.healthLeft);
    }
}

// Hits of 1 and 2 take 3 to 2 and then to exactly 0, which already removes the vehicle.
INSTANTIATE_TEST_SUITE_P(Hits, VehicleDamage,
                         ::testing::Values(DamageCase{{1.0f, 2.0f}, 2, 0.0f}, DamageCase{{2.0f, 0.5f}, 0, 0.5f},
                                           DamageCase{{3.0f}, 1, 0.0f}, DamageCase{{0.5f, 0.5f, 0.5f}, 0, 1.5f},
                                           DamageCase{{5.0f, 1.0f, 1.0f}, 1, 0.0f}));

TEST_F(VehicleCombatTest, DamageAfterTheHealthRanOutRemovesTheVehicleAgainAndThePoolKeepsItOnce) {
    game::Entity_Vehicle& vehicle = DropOnLane(Buy());
    game::Vehicle_Combat& combat = CombatOf(vehicle);
    combat.GetDamage(vehicleMaxHealth);
    ASSERT_TRUE(Pooled(vehicle));
    // Counted after the first removal: a second return to the pool would raise it.
    const int idle = IdleInPool(1);
    combat.GetDamage(1.0f);
    combat.DestroyVehicle();
    EXPECT_EQ(IdleInPool(1), idle);
    EXPECT_EQ(OutOfPool(1), 0);
    EXPECT_TRUE(Pooled(vehicle));
}

TEST_F(VehicleCombatTest, DestroyVehicleRemovesTheVehicleAtOnceWhateverItsHealth) {
    game::Entity_Vehicle& vehicle = DropOnLane(Buy());
    CombatOf(vehicle).DestroyVehicle();
    EXPECT_TRUE(Pooled(vehicle));
    EXPECT_EQ(vehicle.sceneObject().tag(), "Untagged");
    EXPECT_EQ(OutOfPool(1), 0);
}

TEST_F(VehicleCombatTest, TheVehicleLevelIsTheLevelOfItsMergeData) {
    EXPECT_EQ(CombatOf(Buy(1)).vehicleLevel(), 1);
    EXPECT_EQ(CombatOf(Buy(4)).vehicleLevel(), 4);
}

TEST_F(VehicleCombatTest, ADestroyWallOnTheLaneEndsTheRunAndOtherTriggersDoNot) {
    const glm::vec3 entry = lanes[0].cell->transform().position();
    AddLaneWall(0, 3.0f, "Marker");
    AddLaneWall(0, 6.0f, destroyWallTag);
    game::Entity_Vehicle& vehicle = DropOnLane(Buy());
    // From half a unit up the lane at 4 units a second: past the marker at 3, into the wall at 6.
    world.StepFrames(45);
    EXPECT_FALSE(Pooled(vehicle));
    // Being past the marker shows that its trigger was met and ignored, not merely not reached
    // yet.
    EXPECT_GT(vehicle.transform().position().z, entry.z + 3.0f);
    world.StepFrames(30);
    EXPECT_TRUE(Pooled(vehicle));
    EXPECT_EQ(OutOfPool(1), 0);
}

}  // namespace
}  // namespace board_test
