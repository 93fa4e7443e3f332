/*
 * Follows a kill reward from the death event to the balance. KillAll queues the zombies on a
 * reporter, which raises all their deaths in one physics step; the currency manager answers by
 * launching coins under the canvas, and each coin pays into the counter when it arrives. The tests
 * count the flying coins right after the kill, then run enough frames for every flight to end and
 * compare the balance and the recorded payment times. The fixture leaves the level state alone, so
 * each test sets it before killing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/scene/Camera.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/economy/CollectableModel.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/CurrencyItem.h"
#include "game/economy/CurrencyManager.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/level/LevelBehaviour.h"
#include "game/CoinCounter.h"

namespace {

using game::EnemyCombatBehaviour;

// Reports the deaths it is given, all inside one physics step, as the zombies' contacts do.
class DeathsInOneStep final : public engine::Behaviour {
public:
    std::vector<engine::Ref<EnemyCombatBehaviour>> dying;
    bool killedByTower = false;
    double reportedAt = -1.0;
    void OnPhysicsStep() override {
        // Keeps reportedAt at -1 through steps with nothing to report, such as the one the fixture
        // runs itself; otherwise KillAll would stop before the deaths were raised.
        if (dying.empty()) return;
        for (const auto& enemy : dying) EnemyCombatBehaviour::OnDeathEvent.Raise(*enemy, killedByTower);
        dying.clear();
        reportedAt = engine::Time::timeSinceLevelLoad();
    }
};

// A level in play with its kill rewards: a camera, a canvas with the coin counter (the coins' finish
// point) and a coin template, and zombies worth 5, 10 and 20 coins.
class KillRewards : public ::testing::Test {
protected:
    KillRewards() {
        coin->_id = "Coin";
        auto& cameraObject = world.scene().CreateObject("Main Camera");
        cameraObject.tag("MainCamera");
        cameraObject.transform().position({0.0f, 10.0f, -10.0f});
        cameraObject.AddComponent<engine::Camera>();

        auto& root = world.scene().CreateObject("Level");
        // Inactive until the references below are set, so that the manager comes to life with its
        // counter, finish point, template and canvas in place.
        root.SetActive(false);
        level = &root.AddComponent<game::LevelBehaviour>();
        auto& canvasObject = world.scene().CreateObject("Canvas", &root.transform());
        canvasObject.AddComponent<engine::Canvas>();
        auto& counter = world.scene().CreateObject("Coins", &canvasObject.transform());
        counter.AddComponent<engine::UIElement>();
        coins = &test_support::MakeCounter(counter, *coin);
        coins->OnMoneyChanged.Add([this] { balanceRoseAt.push_back(engine::Time::timeSinceLevelLoad()); });

        // Kept among the templates and not under the canvas, so FlyingCoins does not count it.
        auto& coinTemplate = world.templates().CreateObject("FlyingCoin");
        coinTemplate.AddComponent<engine::UIElement>();
        auto& item = coinTemplate.AddComponent<game::CurrencyItem>();
        item._jumpDistance = 40.0f;

        rewards = &root.AddComponent<game::CurrencyManager>();
        rewards->_levelBehaviour = *level;
        rewards->_coinContainer = *coins;
        rewards->_animationFinishPoint = counter.transform();
        rewards->_currencyItem = item;
        rewards->_canvas = canvasObject.transform();
        canvas = &canvasObject.transform();
        root.SetActive(true);

        for (int earn : {5, 10, 20}) {
            auto& zombie = world.scene().CreateObject("Zombie");
            // The zombies are never activated: here they only carry their deathEarn into the
            // event.
            zombie.SetActive(false);
            zombie.AddComponent<EnemyCombatBehaviour>().deathEarn = earn;
            zombies.push_back(zombie.GetComponent<EnemyCombatBehaviour>());
        }
        reporter = &world.scene().CreateObject("Deaths").AddComponent<DeathsInOneStep>();
        world.Step();
    }
    // The event is static, so a handler left on it would outlast this test's world and be called
    // by the next test.
    ~KillRewards() override { EnemyCombatBehaviour::OnDeathEvent.Clear(); }

    int FlyingCoins() const {
        int count = 0;
        for (const engine::Transform* child : canvas->children()) {
            if (child->sceneObject().GetComponent<game::CurrencyItem>()) ++count;
        }
        return count;
    }
    void KillAll(bool killedByTower = false) {
        for (EnemyCombatBehaviour* zombie : zombies) reporter->dying.emplace_back(zombie);
        reporter->killedByTower = killedByTower;
        // Stops at the frame that raised the deaths, with 10 frames as the limit. reportedAt is
        // not reset here, so a second call needs it back at -1 or no frame would run.
        for (int frame = 0; frame < 10 && reporter->reportedAt < 0; ++frame) world.Step();
    }

    // Declared before world and so destroyed after it: the counter made from this currency goes
    // first.
    std::unique_ptr<game::CollectableModel> coin = std::make_unique<game::CollectableModel>();
    engine::World world;
    game::LevelBehaviour* level = nullptr;
    game::CurrencyContainer* coins = nullptr;
    game::CurrencyManager* rewards = nullptr;
    engine::Transform* canvas = nullptr;
    DeathsInOneStep* reporter = nullptr;
    std::vector<EnemyCombatBehaviour*> zombies;
    std::vector<double> balanceRoseAt;
};

TEST_F(KillRewards, ThreeKillsInOneStepLaunchThreeCoinsThatPayOnArrival) {
    level->levelState = game::LevelState::Game;
    KillAll();
    EXPECT_EQ(FlyingCoins(), 3);
    EXPECT_TRUE(balanceRoseAt.empty());
    // At 60 frames a second this is 2 s, well past the 0.9 s flight. Three recorded times mean
    // that each coin pays by itself, and 5 + 10 + 20 gives the 35 below.
    for (int frame = 0; frame < 120; ++frame) world.Step();
    ASSERT_EQ(balanceRoseAt.size(), 3u);
    // Tweens advance with the frames, so arrival is within a frame of 0.9 s after the kill.
    for (double at : balanceRoseAt) {
        // With the next line this allows about 0.882 s to 0.933 s: one frame early, two frames
        // late, and 1 ms for rounding at the lower end.
        EXPECT_GE(at - reporter->reportedAt, 0.9 - 1.0 / 60.0 - 1e-3);
        EXPECT_LE(at - reporter->reportedAt, 0.9 + 2.0 / 60.0);
    }
    EXPECT_EQ(coins->TotalCoin(), 35);
    world.Step();
    EXPECT_EQ(FlyingCoins(), 0);  // each coin removes itself once it has paid
}

TEST_F(KillRewards, TheRewardIsReadWhenTheCoinArrives) {
    level->levelState = game::LevelState::Game;
    KillAll();
    // Changed while the coin is in flight: 50 + 10 + 20 = 80, where a value taken at the kill
    // would have given 35.
    zombies[0]->deathEarn = 50;
    world.StepFrames(120);
    EXPECT_EQ(coins->TotalCoin(), 80);
}

TEST_F(KillRewards, NoCoinBeforePlayAfterTheEndOrForAKillByTheTower) {
    struct Case {
        game::LevelState state;
        bool killedByTower;
    };
    // The third case is in play, so only the tower flag can hold its coins back. All cases share
    // one world, and the checks on an untouched balance cover the earlier cases as well.
    for (const Case& c : {Case{game::LevelState::Start, false}, Case{game::LevelState::Finish, false},
                          Case{game::LevelState::Game, true}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        level->levelState = c.state;
        reporter->reportedAt = -1.0;
        KillAll(c.killedByTower);
        EXPECT_EQ(FlyingCoins(), 0);
        world.StepFrames(120);
        EXPECT_TRUE(balanceRoseAt.empty());
        EXPECT_EQ(coins->TotalCoin(), 0);
    }
}

TEST_F(KillRewards, ACoinLaunchedBeforeTheEndStillPays) {
    level->levelState = game::LevelState::Game;
    KillAll();
    // All three coins are in the air by now, so the state decides whether a coin is launched, not
    // whether it pays.
    level->levelState = game::LevelState::Finish;
    world.StepFrames(120);
    EXPECT_EQ(coins->TotalCoin(), 35);
}

TEST_F(KillRewards, ADisabledManagerLaunchesNothing) {
    level->levelState = game::LevelState::Game;
    // The manager was already live, and the level is in play, so only switching it off can explain
    // the missing coins.
    rewards->enabled(false);
    KillAll();
    EXPECT_EQ(FlyingCoins(), 0);
}

}  // namespace
