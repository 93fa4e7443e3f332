/*
 * Checks how a zombie gets onto its lane's path and moves along it. SetEnemy hands over the path
 * and enables the walker, which draws a sideways shift, moves the zombie to the nearest point of
 * the path, turns it and then advances m_Position. OnPath() turns true only after the turn, so
 * tests of the walk itself call WalkIn first. Distances are measured over counted frames, 60 to a
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFixture.h"

namespace enemies_test {
namespace {

using game::EnemyType;

class EnemyWalk : public EnemyFixture {
protected:
    EnemyWalk() { Play(); }

    engine::Path& LanePath(int lane = 0) const { return *lanes[static_cast<std::size_t>(lane)].path; }
    // The distance along lane 0's path of its point nearest `point`.
    float DistanceAlong(const glm::vec3& point) const {
        const engine::Path& path = LanePath();
        // The closest point comes back in the path's native units. It is converted because
        // m_Position is a distance, equal to the path's Length() at the end.
        return path.FromNativeUnits(path.FindClosestPoint(point), engine::PathUnits::Distance);
    }
    // A zombie of `type` at `place`, given lane 0's path; its walker uses `speed` when it is set.
    game::EnemyCombatBehaviour& ZombieAt(const glm::vec3& place, float speed = 0.0f) {
        auto* zombie = pools->GetObjectItem<game::EnemyCombatBehaviour>("Zombie_1");
        // Set before SetEnemy starts the walker; with 0 the zombie keeps the speed it came with.
        if (speed > 0.0f) zombie->_movement->_speed = speed;
        // The position has to be set before SetEnemy, because the walk-in starts from where the
        // zombie stands.
        zombie->transform().position(place);
        zombie->SetEnemy(&LanePath());
        return *zombie;
    }
};

TEST_F(EnemyWalk, AZombieBesideItsPathWalksToTheNearestPointTurnsForAFifthOfASecondAndFollowsItFromThere) {
    // The zombie stands 3 units beside lane 0's path, 10 units up from its end.
    const glm::vec3 beside = LanePath().EvaluatePosition(LanePath().Length() - 10.0f, engine::PathUnits::Distance);
    const glm::vec3 start = beside - glm::vec3(3.0f, 0.0f, 0.0f);
    game::EnemyCombatBehaviour& zombie = ZombieAt(start);
    game::EnemyMovement& movement = MovementOf(zombie);
    const float shift = movement._pathOffSet.x;
    EXPECT_GE(shift, -1.0f);
    EXPECT_LE(shift, 1.0f);
    EXPECT_FALSE(movement.OnPath());

    // The walk-in ends at the entry point, at the zombie's own height, shifted by its own x.
    int moveFrames = 0;
    const glm::vec3 target{beside.x + shift, 0.0f, beside.z};
    // Capped at 300 frames, five seconds, so that a zombie that misses the point fails the ASSERT
    // below and does not hang the test.
    while (glm::length(zombie.transform().position() - target) > 1e-3f && moveFrames < 300) {
        world.Step();
        ++moveFrames;
    }
    ASSERT_LT(moveFrames, 300) << "never reached the entry point";
    // Standing on the entry point is not enough: the turn comes between arriving and following the
    // path.
    EXPECT_FALSE(movement.OnPath());
    int turnFrames = 0;
    while (!movement.OnPath() && turnFrames < 60) {
        world.Step();
        ++turnFrames;
    }
    EXPECT_NEAR(turnFrames / 60.0f, game::EnemyMovement::TurnSeconds, 2.0f / 60.0f);
    // Facing along the path, towards its end (-z).
    EXPECT_NEAR(zombie.transform().forward().z, -1.0f, 1e-3f);
    EXPECT_NEAR(movement.m_Position, DistanceAlong(target), 0.05f) << "from the entry point, not the path's start";
    // Ten units before the end lies well past 5, so a walker that began at the path's start would
    // fail here.
    EXPECT_GT(movement.m_Position, 5.0f);

    world.StepFrames(30);
    // The shift stays constant along the way: x holds at the shifted line while z falls towards
    // the end.
    EXPECT_NEAR(zombie.transform().position().x, beside.x + shift, 1e-4f);
    EXPECT_LT(zombie.transform().position().z, beside.z);
}

TEST_F(EnemyWalk, AtSpeedTenTheZombieWalksTenUnitsASecondAndAThirdOfThatOnceSlowed) {
    game::EnemyCombatBehaviour& zombie = ZombieAt(LanePath().EvaluatePosition(0.0f), 10.0f);
    game::EnemyMovement& movement = MovementOf(zombie);
    EXPECT_FLOAT_EQ(AnimatorOf(zombie).speed(), 1.0f);
    WalkIn(zombie);
    EXPECT_FLOAT_EQ(movement.m_Speed, 10.0f);

    float before = movement.m_Position;
    world.StepFrames(60);  // one second: 50 physics steps
    // 10 units over 50 physics steps are 0.2 a step. After SetSlow the same second covers 10 / 3,
    // about 3.33.
    EXPECT_NEAR(movement.m_Position - before, 10.0f, 1e-3f);

    movement.SetSlow();
    EXPECT_FLOAT_EQ(AnimatorOf(zombie).speed(), 0.5f);
    before = movement.m_Position;
    world.StepFrames(60);
    EXPECT_NEAR(movement.m_Position - before, 10.0f / 3.0f, 1e-3f);
}

TEST_F(EnemyWalk, SlowedDuringTheWalkInTheAnimationSlowsAtOnceButTheWalkStartsAtFullSpeed) {
    game::EnemyCombatBehaviour& zombie = ZombieAt({-5.0f, 0.0f, 10.0f}, 10.0f);
    game::EnemyMovement& movement = MovementOf(zombie);
    movement.SetSlow();
    EXPECT_FLOAT_EQ(AnimatorOf(zombie).speed(), 0.5f);
    WalkIn(zombie);
    // Entering the path starts the walk at the full 10, not at 10 / 3, so an earlier SetSlow shows
    // in the animation alone.
    EXPECT_FLOAT_EQ(movement.m_Speed, 10.0f);
}

TEST_F(EnemyWalk, TwoZombiesOnOnePathWalkOnTheirOwnLinesAtMostTwoUnitsApart) {
    game::EnemyCombatBehaviour& first = ZombieAt(LanePath().EvaluatePosition(0.0f));
    game::EnemyCombatBehaviour& second = ZombieAt(LanePath().EvaluatePosition(0.0f) + glm::vec3(0.0f, 0.0f, 1.0f));
    WalkIn(first);
    WalkIn(second);
    world.StepFrames(30);
    const float apart = std::abs(first.transform().position().x - second.transform().position().x);
    // Each shift lies between -1 and 1, which bounds the gap at 2. Shifts of -0.4 and 0.7, for
    // example, put the zombies 1.1 apart.
    EXPECT_LE(apart, 2.0f);
    EXPECT_FLOAT_EQ(apart, std::abs(MovementOf(first)._pathOffSet.x - MovementOf(second)._pathOffSet.x));
    EXPECT_NE(MovementOf(first)._pathOffSet.x, MovementOf(second)._pathOffSet.x) << "each draws its own shift";
}

TEST_F(EnemyWalk, AtTheEndOfItsPathTheZombieStopsAndKeepsItsWalkingAnimation) {
    const glm::vec3 end = LanePath().EvaluatePosition(LanePath().MaxPosition(engine::PathUnits::PathUnits));
    // Without the base, which the zombie would reach there.
    game::EnemyCombatBehaviour& zombie = ZombieAt(end + glm::vec3(0.0f, 0.0f, 1.0f), 10.0f);
    // Switched off before the first step, since touching the base would end the level and change
    // what the zombie does.
    tower->sceneObject().SetActive(false);
    WalkIn(zombie);
    // At speed 10 these 30 frames are worth 5 units, more than the one left, so the walker must be
    // held at the path's end.
    world.StepFrames(30);
    const glm::vec3 stopped = zombie.transform().position();
    world.StepFrames(30);
    EXPECT_EQ(zombie.transform().position(), stopped);
    EXPECT_NEAR(stopped.z, end.z, 1e-4f);
    EXPECT_FLOAT_EQ(MovementOf(zombie).m_Position, LanePath().Length());
    EXPECT_TRUE(AnimatorOf(zombie).IsInState("Walk"));
    EXPECT_FLOAT_EQ(AnimatorOf(zombie).speed(), 1.0f);
}

TEST_F(EnemyWalk, DisabledDuringTheWalkInTheZombieNeverEntersThePath) {
    game::EnemyCombatBehaviour& zombie = ZombieAt({-5.0f, 0.0f, 8.0f});
    game::EnemyMovement& movement = MovementOf(zombie);
    world.StepFrames(5);
    movement.enabled(false);
    // Disabling has to end the running move as well as forget the path; a tween left alive would
    // carry the zombie on to the entry point.
    EXPECT_FALSE(engine::Tweens::IsTweening(zombie.transform()));
    EXPECT_EQ(movement.m_Path.Get(), nullptr);
    const glm::vec3 stopped = zombie.transform().position();
    world.StepFrames(120);
    EXPECT_FALSE(movement.OnPath());
    EXPECT_EQ(zombie.transform().position(), stopped);
}

TEST_F(EnemyWalk, ReEnabledTheWalkerDrawsANewShiftAndWalksInAgainFromWhereTheZombieStands) {
    game::EnemyCombatBehaviour& zombie = ZombieAt(LanePath().EvaluatePosition(0.0f));
    game::EnemyMovement& movement = MovementOf(zombie);
    WalkIn(zombie);
    world.StepFrames(60);
    const float firstShift = movement._pathOffSet.x;
    const float walked = movement.m_Position;
    // Giving the path to a zombie already walking starts it over: it is off the path again until
    // the new walk-in and turn are done.
    zombie.SetEnemy(&LanePath());
    EXPECT_FALSE(movement.OnPath());
    EXPECT_NE(movement._pathOffSet.x, firstShift);
    WalkIn(zombie);
    EXPECT_NEAR(movement.m_Position, walked, 0.1f) << "walked in from where it stood, not from the start";
}

TEST_F(EnemyWalk, ADeadZombiesWalkerDoesNothingWhenEnabled) {
    game::EnemyCombatBehaviour& zombie = ZombieAt(LanePath().EvaluatePosition(0.0f));
    WalkIn(zombie);
    game::EnemyMovement& movement = MovementOf(zombie);
    movement.enabled(false);
    zombie.isAlive = false;
    const glm::vec3 standing = zombie.transform().position();
    // Disabling cleared m_Path, so it is set again afterwards. With a path in hand, isAlive being
    // false is what keeps the walker still.
    movement.m_Path = &LanePath();
    movement.enabled(true);
    world.StepFrames(30);
    EXPECT_FALSE(movement.OnPath());
    EXPECT_EQ(zombie.transform().position(), standing);
}

}  // namespace
}  // namespace enemies_test
