#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/ScopedLogCapture.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectableModel.h"
#include "game/economy/CurrencyContainer.h"
#include "game/stats/StatItem.h"
#include "game/stats/StatsAnimation.h"
#include "game/stats/StatsManager.h"
#include "game/CoinCounter.h"

namespace {

using game::StatType;

// The statistics screen of a level, with kills, merges and purchases in that order, and a coin
// counter for the reward. Every frame is one physics step long, so frames count steps.
class StatsScreen : public ::testing::Test {
protected:
    static constexpr double Step = 0.02;

    StatsScreen() {
        coin->_id = "Coin";
        auto& root = world.scene().CreateObject("Stats");
        manager = &root.AddComponent<game::StatsManager>();
        auto& screen = world.scene().CreateObject("Screen", &root.transform());
        auto& animation = screen.AddComponent<game::StatsAnimation>();
        animation._statsManager = *manager;
        manager->_statsAnimation = animation;
        for (StatType type : {StatType::Killed_Enemies, StatType::Merged_Vehicles, StatType::Purchased_Vehicles}) {
            auto& row = world.scene().CreateObject("Row", &screen.transform());
            auto& item = row.AddComponent<game::StatItem>();
            item._itemName = world.scene().CreateObject("Name", &row.transform()).AddComponent<engine::Text>();
            item._valueText = world.scene().CreateObject("Value", &row.transform()).AddComponent<engine::Text>();
            manager->statItems[type] = item;
        }
        coins = &test_support::MakeCounter(world.scene().CreateObject("Coins"), *coin);
        coins->OnMoneyChanged.Add([this] { balanceChangedAtFrame.push_back(frame); });
        manager->_currencyContainer = *coins;
        manager->OnCreate();  // labels the rows as a level clone's creation does
        world.Step(Step);
    }

    void SetCounters(int kills, int merges, int purchases) {
        manager->statItems.Find(StatType::Killed_Enemies)->counter = kills;
        manager->statItems.Find(StatType::Merged_Vehicles)->counter = merges;
        manager->statItems.Find(StatType::Purchased_Vehicles)->counter = purchases;
    }
    std::string Shown() const {
        std::string shown;
        for (const auto& [type, item] : manager->statItems) shown += (shown.empty() ? "" : ",") + item->_valueText->text();
        return shown;
    }

    // Opens the screen and steps until the callback, noting each new display with its frame.
    void Run() {
        manager->OpenStats([this] { completedAtFrame = frame; });
        displays.push_back({Shown(), 0});
        for (frame = 1; frame < 400 && completedAtFrame < 0; ++frame) {
            world.Step(Step);
            if (Shown() != displays.back().text) displays.push_back({Shown(), frame});
        }
    }

    struct Display {
        std::string text;
        int frame;
    };

    std::unique_ptr<game::CollectableModel> coin = std::make_unique<game::CollectableModel>();
    engine::World world;
    game::StatsManager* manager = nullptr;
    game::CurrencyContainer* coins = nullptr;
    int frame = 0;
    int completedAtFrame = -1;
    std::vector<int> balanceChangedAtFrame;
    std::vector<Display> displays;
};

TEST_F(StatsScreen, RowsCountUpOneAfterAnotherThenTheRewardIsPaidAndCountedIn) {
    SetCounters(3, 1, 2);
    Run();
    std::vector<std::string> texts;
    for (const Display& display : displays) texts.push_back(display.text);
    const std::vector<std::string> expected{"0,0,0", "1,0,0", "2,0,0", "3,0,0", "3,1,0", "3,1,1", "3,1,2"};
    EXPECT_EQ(texts, expected);
    // One second of waiting first (50 steps), then one number per step within a row.
    EXPECT_GE(displays[1].frame, 50);
    EXPECT_LE(displays[1].frame, 51);
    EXPECT_EQ(displays[2].frame, displays[1].frame + 1);
    EXPECT_EQ(displays[3].frame, displays[2].frame + 1);
    EXPECT_EQ(displays[6].frame, displays[5].frame + 1);
    // The next row starts after the previous one reported (one step after its last number) and the
    // flag was seen, within a frame.
    EXPECT_GE(displays[4].frame, displays[3].frame + 1);
    EXPECT_LE(displays[4].frame, displays[3].frame + 2);
    ASSERT_EQ(balanceChangedAtFrame.size(), 1u);
    EXPECT_GE(balanceChangedAtFrame[0], displays[6].frame + 1);
    EXPECT_LE(balanceChangedAtFrame[0], displays[6].frame + 2);
    EXPECT_EQ(coins->TotalCoin(), 6);
    EXPECT_EQ(completedAtFrame, balanceChangedAtFrame[0] + 5);
    EXPECT_EQ(coins->_text->text(), "6");
}

TEST_F(StatsScreen, AllZeroCountersPayNothingAfterTheSecondAndStillCountFiveSteps) {
    SetCounters(0, 0, 0);
    Run();
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].text, "0,0,0");
    ASSERT_EQ(balanceChangedAtFrame.size(), 1u);  // the reward of 0 is still paid
    EXPECT_GE(balanceChangedAtFrame[0], 50);
    EXPECT_LE(balanceChangedAtFrame[0], 50 + 3 + 1);
    EXPECT_EQ(coins->TotalCoin(), 0);
    EXPECT_EQ(completedAtFrame, balanceChangedAtFrame[0] + 5);
}

TEST_F(StatsScreen, RowsCountInTheMapsOrderWhateverTheirPlaceOnScreen) {
    // The map lists kills, merges, purchases; reverse the rows on screen.
    auto& screen = manager->_statsAnimation->transform();
    std::vector<engine::Transform*> rows(screen.children().begin(), screen.children().end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) (*it)->SetParent(&screen);
    SetCounters(1, 0, 1);
    Run();
    ASSERT_EQ(displays.size(), 3u);
    EXPECT_EQ(displays[1].text, "1,0,0");
    EXPECT_EQ(displays[2].text, "1,0,1");
}

TEST_F(StatsScreen, AHiddenScreenDoesNotLeaveTheLevelWithoutItsEndButton) {
    SetCounters(2, 0, 0);
    manager->_statsAnimation->sceneObject().SetActive(false);
    engine::ScopedLogCapture log;
    Run();
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "cannot count up"));
    EXPECT_EQ(coins->TotalCoin(), 2);
    EXPECT_GE(completedAtFrame, 0);
}

}  // namespace

namespace {

TEST_F(StatsScreen, TheRewardAddsToTheBalanceAnotherCounterLeft) {
    coins->SetCoin(5);
    world.Settings().SetInt("Coin", 50);  // the level's own counter has been paying meanwhile
    SetCounters(1, 1, 1);
    Run();
    EXPECT_EQ(coins->TotalCoin(), 53);
    EXPECT_EQ(world.Settings().GetInt("Coin", 0), 53);
}

}  // namespace
