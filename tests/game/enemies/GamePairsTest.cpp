// The pairs of colliders the shipped game makes, with the project's collision matrix loaded: every
// contact and trigger the game listens for still arrives (vehicle and zombie, vehicle and far wall,
// zombie and base, severed parts on the road), and the pairs nothing listens for are never made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LayerCollisions.h"
#include "engine/path/RoadExtruder.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyFixture.h"

namespace enemies_test {
namespace {

using game::EnemyType;

class GamePairs : public EnemyFixture {
protected:
    GamePairs() { Play(); }

    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(world); }
    game::EnemyCombatBehaviour& WalkingZombie(EnemyType type, int lane, float along) {
        game::EnemyCombatBehaviour& zombie = SpawnZombie(type, lane, along);
        WalkIn(zombie);
        return zombie;
    }
};

TEST_F(GamePairs, EveryContactTheGameListensForArrivesThroughTheShippedPrefabs) {
    // Vehicle and zombie: a level-1 vehicle kills a Zombie_1 and leaves play.
    game::EnemyCombatBehaviour& victim = WalkingZombie(EnemyType::Zombie_1, 0, 9.0f);
    game::Entity_Vehicle& killer = SendVehicle(1, 0);
    ASSERT_TRUE(StepUntil([&] { return !victim.isAlive; })) << "vehicle and zombie never met";
    EXPECT_TRUE(Pooled(killer));

    // Vehicle and far wall: a lane run with nobody on it ends at the wall.
    game::Entity_Vehicle& runner = SendVehicle(1, 1);
    ASSERT_TRUE(StepUntil([&] { return Pooled(runner); }, 900)) << "the vehicle never met the far wall";
    EXPECT_TRUE(deaths.size() == 1u);

    // Zombie and base: a zombie let walk reaches the base and the level is lost.
    game::EnemyCombatBehaviour& walker = WalkingZombie(EnemyType::Zombie_1, 2, 3.0f);
    ASSERT_TRUE(StepUntil([&] { return !walker.isAlive; }, 900)) << "the zombie never reached the base";
    EXPECT_EQ(finishes, std::vector<bool>{false});
}

TEST_F(GamePairs, EveryKindOfSeveredPartComesToRestOnTheRoad) {
    const glm::vec3 aboveTheRoad = lanes[0].cell->transform().position() + glm::vec3(0.0f, 2.0f, 9.0f);
    const float roadTop = lanes[0].road->transform().position().y + lanes[0].road->segmentHeight / 2.0f;
    for (const std::string_view key : game::EnemyGfx::BodyPartKeys) {
        SCOPED_TRACE(std::string(key));
        auto* part = pools->GetObjectItem<game::BodyPart>(key);
        ASSERT_NE(part, nullptr);
        part->transform().position(aboveTheRoad);
        world.StepFrames(60);
        const glm::vec3 landed = part->transform().position();
        world.StepFrames(10);
        const glm::vec3 now = part->transform().position();
        EXPECT_GT(now.y, roadTop) << "fell through the road";
        EXPECT_LT(now.y, roadTop + 1.0f) << "not down on the road";
        EXPECT_LT(glm::length(now - landed), 0.02f) << "not at rest";
        pools->ReturnComponentObjectToPool<game::BodyPart>(part->type, *part);
    }
}

TEST_F(GamePairs, VehiclesAmongVehiclesAndZombiesAmongZombiesMakeNoPairs) {
    // Two zombies standing apart, and two vehicles on their own cells of the board.
    game::EnemyCombatBehaviour& first = SpawnZombie(EnemyType::Zombie_1, 0, 9.0f);
    game::EnemyCombatBehaviour& second = SpawnZombie(EnemyType::Zombie_2, 0, 9.0f);
    MovementOf(first).enabled(false);
    MovementOf(second).enabled(false);
    second.transform().position(first.transform().position() + glm::vec3(30.0f, 0.0f, 0.0f));
    game::Entity_Vehicle& one = Buy(1);
    game::Entity_Vehicle& other = Buy(1);
    world.StepFrames(2);
    const std::size_t apart = physics().broadphasePairCount();

    // Each moved into its fellow: the vehicle trades its cell for its fellow's, and nothing else
    // may pair.
    second.transform().position(first.transform().position());
    other.transform().position(one.transform().position());
    world.StepFrames(2);
    EXPECT_EQ(physics().broadphasePairCount(), apart);

    // The layers the game puts them on are the ones the matrix drops.
    EXPECT_EQ(first.sceneObject().layer(), second.sceneObject().layer());
    EXPECT_EQ(one.sceneObject().layer(), other.sceneObject().layer());
    EXPECT_FALSE(engine::LayerCollisions::Collide(first.sceneObject().layer(), second.sceneObject().layer()));
    EXPECT_FALSE(engine::LayerCollisions::Collide(one.sceneObject().layer(), other.sceneObject().layer()));
    EXPECT_TRUE(engine::LayerCollisions::Collide(one.sceneObject().layer(), first.sceneObject().layer()));
}

}  // namespace
}  // namespace enemies_test
