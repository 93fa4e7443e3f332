#include "ShippedGameFixture.h"
#include "app/HintFollower.h"
#include "game/enemies/EnemySpawner.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/CurrencyItem.h"

namespace play_test {
namespace {

using game::LevelState;
using game::StatType;

// Level 1 of the shipped game, played through the screen only: the automatic player taps the
// buttons and drags the vehicles, nothing is called behind the screen's back.
TEST_F(ShippedGame, LevelOneIsWonThroughTheButtonsAndThePointer) {
    ASSERT_TRUE(loaded) << loadProblems;
    crushlane::LevelLoopScene::AddAutoPlayer(world, 1.0f);
    int kills = 0;
    int purchases = 0;
    int zombiesInWaves = 0;
    game::LevelBehaviour::GameOver.Add([&](game::LevelBehaviour& level, bool) {
        auto* stats = level.sceneObject().GetComponentInChildren<game::StatsManager>(true);
        kills = stats->statItems.Find(StatType::Killed_Enemies)->counter;
        purchases = stats->statItems.Find(StatType::Purchased_Vehicles)->counter;
        for (const game::Wave& wave : level.sceneObject().GetComponentInChildren<game::EnemySpawner>(true)->_waves)
            for (const game::EnemySettings& line : wave.enemies) zombiesInWaves += line.count;
    });
    ASSERT_TRUE(RunUntil([&] { return wins + losses > 0; }, 180.0)) << "level 1 never ended";
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(world.Settings().GetInt("LevelSucceed_1", 0), 1);
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_GT(zombiesInWaves, 0);
    EXPECT_EQ(kills, zombiesInWaves);  // every zombie of both waves
    EXPECT_GT(purchases, 0);
    const auto* player = engine::FindFirst<crushlane::AutoPlayer>();
    // The tutorial's purchases are tapped by the hint follower.
    const auto* follower = engine::FindFirst<crushlane::HintFollower>();
    EXPECT_GT(player->Taps() + follower->Taps(), purchases);  // play and next too
    EXPECT_EQ(follower->Taps(), 2);
    EXPECT_EQ(follower->Drags(), 2);
    EXPECT_GT(player->Drags(), 0);
    world.StepFrames(5, Frame);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->name(), "Level_2");
    EXPECT_EQ(Level()->levelState, LevelState::Start);
    EXPECT_EQ(Errors(), "");
}

// Play is pressed, then nothing: the zombies reach the base, the fail screen counts the statistics
// and offers retry, and retry builds level 1 again.
TEST_F(ShippedGame, LevelOneIsLostByDoingNothing) {
    ASSERT_TRUE(loaded) << loadProblems;
    // A player who has had the tutorial: the waves come with the level, not after the tutorial.
    world.Settings().SetInt("TutorialIndex", 2);
    world.StepFrames(30, Frame);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->name(), "Level_1");
    EXPECT_EQ(Screens()._levelText->text(), "Level 1");
    TapButton(*Screens().StartScreen->GetComponentInChildren<engine::Button>());
    ASSERT_EQ(Level()->levelState, LevelState::Game);
    EXPECT_TRUE(Screens().GameScreen->activeSelf());
    int deaths = 0;
    game::EnemyCombatBehaviour::OnDeathEvent.Add([&](game::EnemyCombatBehaviour&, bool) { ++deaths; });
    int flyingCoins = 0;
    const auto countFlyingCoins = [&] {
        std::vector<game::CurrencyItem*> coins;
        world.scene().FindAll(coins);
        flyingCoins += static_cast<int>(coins.size());
    };

    ASSERT_TRUE(RunUntil(
        [&] {
            countFlyingCoins();
            return Level()->levelState == LevelState::Finish;
        },
        120.0));
    // A zombie at the base is no kill: no death, no coin.
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(flyingCoins, 0);
    EXPECT_TRUE(Screens().FailScreen->activeSelf());
    EXPECT_FALSE(Screens().WinScreen->activeSelf());
    EXPECT_FALSE(Screens()._retryButton->activeSelf());  // not before the statistics are counted
    EXPECT_EQ(Stat(StatType::Killed_Enemies), 0);
    EXPECT_EQ(Stat(StatType::Purchased_Vehicles), 0);
    ASSERT_TRUE(RunUntil([&] { return Screens()._retryButton->activeSelf(); }, 10.0));
    EXPECT_FALSE(Screens()._nextButton->activeSelf());
    EXPECT_EQ(losses, 0);  // the level is over only when retry is pressed

    TapButton(*Screens()._retryButton->GetComponent<engine::Button>());
    EXPECT_EQ(losses, 1);
    world.StepFrames(3, Frame);
    EXPECT_EQ(Level()->name(), "Level_1");
    EXPECT_EQ(Level()->levelState, LevelState::Start);
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_FALSE(world.Settings().HasKey("LevelSucceed_1"));
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace play_test
