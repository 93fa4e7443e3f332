#include <map>
#include <vector>

#include "ShippedGameFixture.h"
#include "app/HintFollower.h"
#include "engine/path/Path.h"
#include "game/board/GridBox.h"
#include "game/enemies/EnemyMovement.h"
#include "game/vehicles/Entity_Vehicle.h"
#include "game/vehicles/PathController.h"

namespace play_test {
namespace {

// The automatic player in the shipped game, from what happens on the lanes: where its vehicles go
// and where the zombies die.
class AutoPlayerInPlay : public ShippedGame {
protected:
    AutoPlayerInPlay() {
        world.Settings().SetInt("Level", 3);  // no tutorial: the waves come with the level
        game::EnemyCombatBehaviour::Spawned.Add([this](game::EnemyCombatBehaviour& zombie) {
            spawned.push_back(zombie._movement->m_Path.Get());
            pathOf[&zombie] = spawned.back();
        });
        game::EnemyCombatBehaviour::OnDeathEvent.Add([this](game::EnemyCombatBehaviour& zombie, bool) {
            deaths.push_back({pathOf[&zombie], zombie.transform().position().z});
        });
        game::EnemyCombatBehaviour::ReachedBase.Add([this](game::EnemyCombatBehaviour&) { ++atBase; });
        game::Entity_Vehicle::LaneRunStarted.Add([this](game::Entity_Vehicle& vehicle) {
            const auto* paths = Level()->sceneObject().GetComponentInChildren<game::PathController>();
            sent.push_back({paths->GetPath(vehicle.currentGridBox.Get()), spawned.size()});
        });
    }
    ~AutoPlayerInPlay() override {
        game::EnemyCombatBehaviour::Spawned.Clear();
        game::EnemyCombatBehaviour::ReachedBase.Clear();
        game::Entity_Vehicle::LaneRunStarted.Clear();
    }

    struct Death {
        const engine::Path* path;
        float z;  // the base is at 0, zombies come from 18
    };
    struct Sent {
        const engine::Path* path;
        std::size_t zombiesSpawnedBefore;
    };
    std::vector<const engine::Path*> spawned;
    std::map<const game::EnemyCombatBehaviour*, const engine::Path*> pathOf;
    std::vector<Death> deaths;
    std::vector<Sent> sent;
    int atBase = 0;
};

TEST_F(AutoPlayerInPlay, TheFirstVehicleGoesToTheFirstZombiesLaneAndMeetsItFarFromTheBase) {
    ASSERT_TRUE(loaded) << loadProblems;
    crushlane::LevelLoopScene::AddAutoPlayer(world, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return !deaths.empty(); }, 60.0)) << "no zombie died";
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().zombiesSpawnedBefore, 1u) << "a vehicle sent before any zombie came is wasted";
    EXPECT_EQ(sent.front().path, spawned.front());
    EXPECT_EQ(deaths.front().path, spawned.front());
    EXPECT_GT(deaths.front().z, 9.0f) << "met in the lane's nearer half";
    EXPECT_EQ(Errors(), "");
}

TEST_F(AutoPlayerInPlay, NoZombieReachesTheBaseAndEveryVehicleIsSentWhereAZombieComes) {
    ASSERT_TRUE(loaded) << loadProblems;
    crushlane::LevelLoopScene::AddAutoPlayer(world, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return wins + losses > 0; }, 180.0)) << "level 3 never ended";
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(atBase, 0);
    EXPECT_EQ(deaths.size(), spawned.size());
    for (const Sent& vehicle : sent) {
        bool zombieOnThatLane = false;
        for (std::size_t i = 0; i < vehicle.zombiesSpawnedBefore; ++i) zombieOnThatLane |= spawned[i] == vehicle.path;
        EXPECT_TRUE(zombieOnThatLane) << "a vehicle went down a lane no zombie had come to";
    }
    EXPECT_EQ(Errors(), "");
}

// Whether an action is careless is drawn once per action, not again each frame the strategy has
// nothing to do: a player of skill S is careless in about 1 - S of its actions, however long it
// waits between them.
class AutoPlayerOfSkill : public AutoPlayerInPlay, public ::testing::WithParamInterface<float> {};

TEST_P(AutoPlayerOfSkill, IsCarelessInAboutTheShareOfActionsItsSkillLeaves) {
    ASSERT_TRUE(loaded) << loadProblems;
    crushlane::AutoPlayer& player = crushlane::LevelLoopScene::AddAutoPlayer(world, 1.0f);
    player.skill = GetParam();
    world.StepFrames(static_cast<int>(90.0 / Frame), Frame);
    ASSERT_GT(player.Actions(), 40);
    const double share = static_cast<double>(player.CarelessActions()) / player.Actions();
    EXPECT_NEAR(share, 1.0 - GetParam(), 0.12) << player.Actions() << " actions";
}

INSTANTIATE_TEST_SUITE_P(Skills, AutoPlayerOfSkill, ::testing::Values(0.9f, 0.6f));

// Level 1's first lesson, buy, shows a hint that is never followed: the player waits for the lesson
// a while, then plays on as if it were not there.
TEST_F(ShippedGame, APlayerStuckInALessonPlaysOnAfterAWhile) {
    ASSERT_TRUE(loaded) << loadProblems;
    crushlane::AutoPlayer& player = crushlane::LevelLoopScene::AddAutoPlayer(world, 1.0f);
    auto* follower = engine::FindFirst<crushlane::HintFollower>();
    ASSERT_NE(follower, nullptr);
    follower->secondsToReadHint = 1e6f;
    ASSERT_TRUE(RunUntil([&] { return Level() && Level()->levelState == game::LevelState::Game; }, 5.0));
    world.StepFrames(static_cast<int>((player.secondsStuckInLesson - 1.0f) / Frame), Frame);
    EXPECT_EQ(Stat(game::StatType::Purchased_Vehicles), 0) << "the player waits while the lesson shows";
    world.StepFrames(static_cast<int>(3.0f / Frame), Frame);
    EXPECT_GT(Stat(game::StatType::Purchased_Vehicles), 0) << "the player plays on";
    EXPECT_EQ(follower->Taps() + follower->Drags(), 0);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace play_test
