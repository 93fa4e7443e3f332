/*
 * Plays levels through their screens and managers and checks what a win, a loss or an idle level
 * leaves behind in coins, level state and stored records. Begin builds the level, PressPlay starts
 * it, and from then on Win, Lose or damage to the tower can finish it. Settings and template
 * fields that a level depends on are set before Begin. A rebuild replaces the level and its
 * manager, so InLevel and Current are asked again after it.
 */
#include <string>
#include <vector>

#include "LevelScreensFixture.h"
#include "engine/time/Time.h"

namespace level_test {
namespace {

using game::GameManager;
using game::LevelState;
using game::StatType;

// Notes the game time of every physics step at which the coin balance changed.
class PrizeWatcher final : public engine::Behaviour {
public:
    engine::Ref<game::CurrencyContainer> coins;
    // -1 means no balance has been read yet, so the first reading is not taken for a payment.
    int last = -1;
    std::vector<double> paidAt;
    void OnPhysicsStep() override {
        const game::CurrencyContainer* watched = coins.Get();
        if (!watched) return;
        if (last >= 0 && watched->TotalCoin() != last) paidAt.push_back(engine::Time::timeSinceLevelLoad());
        last = watched->TotalCoin();
    }
};

class LevelOutcome : public LevelScreensFixture {};

TEST_F(LevelOutcome, TheCoinCounterAppearsWithTheStartingCoinsAtThePressOfPlay) {
    Begin();
    EXPECT_FALSE(Screen("Coins").activeSelf());
    EXPECT_FALSE(InLevel<GameManager>().PrizeEnabled());
    PressPlay();
    EXPECT_EQ(Current().levelState, LevelState::Game);
    EXPECT_TRUE(Current().HasStarted());
    EXPECT_TRUE(Screen("Coins").activeSelf());
    EXPECT_EQ(Coins().TotalCoin(), StartCoins);
    EXPECT_TRUE(InLevel<GameManager>().PrizeEnabled());
}

TEST_F(LevelOutcome, AutomaticStartingCoinsAreTwiceTheVehiclePriceOfTheStoredSpawnLevel) {
    level->sceneObject().GetComponent<GameManager>()->_autoPrice = true;
    world.Settings().SetInt("CarSpawnLevel", 2);
    Begin();
    PressPlay();
    EXPECT_EQ(Coins().TotalCoin(), 300);
}

TEST_F(LevelOutcome, IdlePrizesFollowTheirCoolDownCountedFromEachPayment) {
    Begin();  // the scene counts as loaded at time 0
    while (engine::Time::timeSinceLevelLoad() < 4.0f) world.Step(0.02);
    // The watcher comes in with no step before the press of play; had it read the empty balance
    // first, the starting coins would count as a payment.
    auto& watcher = world.scene().CreateObject("Watcher").AddComponent<PrizeWatcher>();
    watcher.coins = Coins();
    PressPlay();
    const double pressedAt = engine::Time::timeSinceLevelLoad();
    while (engine::Time::timeSinceLevelLoad() < 36.0f) world.Step(0.03);
    // Play is pressed just after 4 s, so payments fall near 14, 24 and 34 s and the fourth, near
    // 44 s, lies past the 36 s mark.
    ASSERT_EQ(watcher.paidAt.size(), 3u);
    const double step = engine::Time::fixedDeltaTime();
    EXPECT_GE(watcher.paidAt[0], pressedAt + 10.0 - 1e-4);
    // A payment is noticed on a physics step, so it may show up to one step late; 1e-4 covers
    // rounding.
    EXPECT_LT(watcher.paidAt[0], pressedAt + 10.0 + step + 1e-4);
    for (std::size_t i = 1; i < watcher.paidAt.size(); ++i) {
        EXPECT_GE(watcher.paidAt[i] - watcher.paidAt[i - 1], 10.0 - 1e-4);
        EXPECT_LT(watcher.paidAt[i] - watcher.paidAt[i - 1], 10.0 + step + 1e-4);
    }
    EXPECT_EQ(Coins().TotalCoin(), StartCoins + 3 * 5);

    InLevel<GameManager>().Win();
    // From 36 to 60 s there would be time for two more prizes if the cool-down still ran.
    const int afterWin = Coins().TotalCoin();
    while (engine::Time::timeSinceLevelLoad() < 60.0f) world.Step(0.05);
    EXPECT_FALSE(InLevel<GameManager>().PrizeEnabled());
    // The statistics reward of an empty level is 0: nothing more arrives.
    EXPECT_EQ(Coins().TotalCoin(), afterWin);
}

TEST_F(LevelOutcome, ALevelFinishedWithoutPlayNeverPaysThePrize) {
    Begin();
    // 800 frames of 0.05 s make 40 s, four cool-downs of 10 s, without a press of play.
    world.StepFrames(800, 0.05);
    EXPECT_FALSE(InLevel<GameManager>().PrizeEnabled());
    EXPECT_EQ(Coins().TotalCoin(), 0);
}

TEST_F(LevelOutcome, WinAndLoseOnlyCountWhileTheLevelIsPlayed) {
    Begin();
    std::vector<bool> finished;
    InLevel<GameManager>().OnLevelFinished.Add([&](bool won) { finished.push_back(won); });
    InLevel<GameManager>().Win();
    InLevel<game::TowerScript>().GetDamage(1);
    EXPECT_EQ(Current().levelState, LevelState::Start);
    PressPlay();
    InLevel<GameManager>().Win();
    InLevel<GameManager>().Lose();
    InLevel<GameManager>().Win();
    // One entry: the win and the damage before play were ignored, and so were the loss and the
    // second win after the first.
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(Current().levelState, LevelState::Finish);
}

TEST_F(LevelOutcome, TwoEnemiesAtTheBaseInOneStepLoseTheLevelOnce) {
    Begin();
    PressPlay();
    int losses = 0;
    InLevel<GameManager>().OnLevelFinished.Add([&](bool won) { losses += won ? 0 : 1; });
    InLevel<game::TowerScript>().GetDamage(3);
    InLevel<game::TowerScript>().GetDamage(3);
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(Screen("FailScreen").activeSelf());
}

TEST_F(LevelOutcome, AWinIsRecordedForTheCurrentLevelNumberAndALossRecordsNothing) {
    struct Case {
        int storedLevel;
        bool won;
        std::string key;
        int expected;
    };
    for (const Case& c : {Case{5, true, "LevelSucceed_5", 1}, Case{5, false, "LevelSucceed_5", 0},
                          Case{12, true, "LevelSucceed_12", 1}}) {
        SCOPED_TRACE(c.key + (c.won ? " won" : " lost"));
        // Without this the record from the first case would still be there when the second expects
        // none for the same level 5.
        world.Settings().DeleteAll();
        world.Settings().SetInt("Level", c.storedLevel);
        auto& pass = world.scene().CreateObject("Pass").AddComponent<game::LevelPassBehaviour>();
        pass.LevelFinished(c.won);
        EXPECT_EQ(world.Settings().GetInt(c.key, 0), c.expected);
        // A read gives 0 for a missing key too; this tells that a loss stores no key at all.
        EXPECT_EQ(world.Settings().HasKey(c.key), c.won);
    }
}

TEST_F(LevelOutcome, AWinReachesTheRecordThroughTheLevelsOwnManagerAfterARebuild) {
    Begin();
    PressPlay();
    LoseAndRetry();  // the rebuilt level listens to its own manager, not the old one
    PressPlay();
    InLevel<GameManager>().Win();
    EXPECT_EQ(world.Settings().GetInt("LevelSucceed_1", 0), 1);
    EXPECT_EQ(world.Settings().GetInt("Level", 1), 1);  // the number moves only on next
}

TEST_F(LevelOutcome, AnAlreadyWonLevelFinishesItselfAfterARestartAndTheNextFollows) {
    world.Settings().SetInt("Level", 5);
    // The record for level 5 makes the level finish itself on creation. The number moves to 6,
    // which has no record, so that level waits at Start.
    world.Settings().SetInt("LevelSucceed_5", 1);
    Begin();
    world.StepFrames(3);
    EXPECT_EQ(world.Settings().GetInt("Level", 1), 6);
    EXPECT_EQ(Current().levelState, LevelState::Start);
    EXPECT_FALSE(Current().HasStarted());
    EXPECT_EQ(LiveLevels(), 1);
}

TEST_F(LevelOutcome, ALostLevelIsReplayedNormally) {
    Begin();
    PressPlay();
    LoseAndRetry();
    EXPECT_EQ(world.Settings().GetInt("Level", 1), 1);
    EXPECT_FALSE(world.Settings().HasKey("LevelSucceed_1"));
    EXPECT_EQ(Current().levelState, LevelState::Start);
    EXPECT_TRUE(Screen("StartScreen").activeSelf());
}

}  // namespace
}  // namespace level_test
