/*
 * Checks the automatic player's decisions without running a game. Each test fills in a Sight by
 * hand (vehicles on the board, zombies and vehicles on the lanes, coins and prices) and compares
 * the Decision that the strategy returns for it. The first group has zombies coming and looks at
 * which vehicle goes to which lane, or whether merging or buying comes first. The parameterized
 * group has no zombies, so coins and board space alone decide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayerStrategy.h"

namespace play_test {
namespace {

using crushlane::AutoPlayerStrategy;
using crushlane::Decision;
using crushlane::Sight;
using Kind = Decision::Kind;

// Lanes are 18 units long, as on the shipped board; zombies walk at Zombie_1's 1.5 units a second
// unless a case says otherwise.
constexpr float Walk = 1.5f;

// A level in play on three lanes and a board of nine cells, with the shipped prices.
class Strategy : public ::testing::Test {
protected:
    Strategy() {
        sight.lanes = 3;
        sight.freeCells = 9;
        // With no coins a purchase is out of reach, so tests that expect one must set coins
        // themselves.
        sight.coins = 0;
        sight.buyPrice = 10;
    }

    // A vehicle's position in `levels` is the index by which decisions name it. Free cells are
    // recounted out of nine, so a list of nine fills the board.
    void Board(const std::vector<int>& levels) {
        sight.boardVehicles = levels;
        sight.freeCells = 9 - static_cast<int>(sight.boardVehicles.size());
    }
    // A health of 0 stands for the default, which equals the type: a type 1 zombie has 1 health.
    void Zombie(int lane, int type, float distanceToBase, float health = 0.0f, float speed = Walk) {
        sight.zombies.push_back({lane, type, health > 0.0f ? health : static_cast<float>(type), distanceToBase, speed});
    }
    // The vehicle's health equals its level.
    void Driving(int lane, int level, float distanceToBase) {
        sight.laneVehicles.push_back({lane, level, static_cast<float>(level), distanceToBase});
    }
    Decision Decide() { return strategy.Decide(sight); }

    Sight sight;
    AutoPlayerStrategy strategy;
};

void ExpectSend(const Decision& decision, int vehicle, int lane) {
    EXPECT_EQ(decision.kind, Kind::Send) << decision.why;
    EXPECT_EQ(decision.vehicle, vehicle) << decision.why;
    EXPECT_EQ(decision.lane, lane) << decision.why;
}

// The tough zombie is 3 / 1.1 = 2.7 s from the base, the other 15 / 1.5 = 10 s. Only the level 3
// vehicle, index 2, matches its 3 health.
TEST_F(Strategy, AZombieNearTheBaseGetsTheVehicleThatKillsItAheadOfAFartherOne) {
    Board({1, 1, 3});
    Zombie(0, 1, 15.0f);
    Zombie(2, 3, 3.0f, 3.0f, 1.1f);
    ExpectSend(Decide(), 2, 2);
}

// At 2 / 1.1 = 1.8 s from the base there is no time to wait for a better vehicle, so level 2,
// index 1, goes although the zombie has 3 health.
TEST_F(Strategy, WithNoVehicleStrongEnoughTheStrongestGoesAtAZombieNearTheBase) {
    Board({1, 2, 1});
    Zombie(1, 3, 2.0f, 3.0f, 1.1f);
    ExpectSend(Decide(), 1, 1);
}

TEST_F(Strategy, ALoneWeakZombieGetsTheWeakestVehicleThatKillsIt) {
    Board({3, 2, 1});
    Zombie(0, 1, 12.0f);
    ExpectSend(Decide(), 2, 0);
}

// The two zombies have 2 health together, which the level 2 vehicle at index 1 covers alone.
TEST_F(Strategy, TwoWeakZombiesInALaneGetOneVehicleThatKillsBoth) {
    Board({1, 2});
    Zombie(1, 1, 10.0f);
    Zombie(1, 1, 16.0f);
    ExpectSend(Decide(), 1, 1);
}

TEST_F(Strategy, TheZombieThatArrivesFirstIsServedFirstNotTheNearestOne) {
    Board({1, 1});
    Zombie(0, 1, 4.0f, 1.0f, 0.3f);  // a crawler: 13 s from the base
    Zombie(2, 1, 9.0f);              // 6 s from the base
    ExpectSend(Decide(), 0, 2);
}

// The driving vehicle, 2 from the base, still has the zombie at 12 ahead of it and matches its 1
// health. The board's vehicle stays and the 10 coins buy another.
TEST_F(Strategy, AZombieThatAVehicleOnItsLaneWillKillGetsNoOtherVehicle) {
    Board({1});
    sight.coins = 10;
    Driving(0, 1, 2.0f);
    Zombie(0, 1, 12.0f);
    EXPECT_EQ(Decide().kind, Kind::Buy);
}

// Vehicles drive away from the base, so one at 14 has already left the zombie at 9 behind.
TEST_F(Strategy, AVehicleThatHasDrivenPastAZombieDoesNotCoverIt) {
    Board({1});
    Driving(0, 1, 14.0f);
    Zombie(0, 1, 9.0f);
    ExpectSend(Decide(), 0, 0);
}

TEST_F(Strategy, AVehicleTooWeakForAZombieOnlyWearsItDownAndTheRestIsCovered) {
    Board({1, 2});
    Driving(2, 1, 1.0f);
    Zombie(2, 3, 10.0f, 3.0f, 1.1f);  // the driving vehicle takes 1 off: 2 left, for the level-2 one
    const auto& threats = strategy.Threats(sight);
    ASSERT_EQ(threats.size(), 1u);
    EXPECT_EQ(threats[0].lane, 2);
    EXPECT_FLOAT_EQ(threats[0].health, 2.0f);
    ExpectSend(Decide(), 1, 2);
}

// The zombie is 16 / 1.3 = 12.3 s away, which leaves time to merge two level 1 vehicles into one
// that matches its 2 health. Any two different level 1 vehicles will do, so the indices are not
// fixed.
TEST_F(Strategy, ATougherZombieFarAwayIsMetByAMergedVehicleThatKillsIt) {
    Board({1, 1, 1});
    Zombie(0, 2, 16.0f, 2.0f, 1.3f);
    const Decision decision = Decide();
    EXPECT_EQ(decision.kind, Kind::Merge) << decision.why;
    EXPECT_EQ(sight.boardVehicles[static_cast<std::size_t>(decision.vehicle)], 1);
    EXPECT_EQ(sight.boardVehicles[static_cast<std::size_t>(decision.onto)], 1);
    EXPECT_NE(decision.vehicle, decision.onto);
}

TEST_F(Strategy, NoMergeLeavesALaneWithAZombieComingWithoutAVehicle) {
    Board({1, 1});
    Zombie(0, 2, 16.0f, 2.0f, 1.3f);  // 12 s away: the first
    Zombie(2, 1, 17.0f, 1.0f, 1.0f);  // 17 s away
    // A merge would leave one vehicle for two lanes: the zombie is worn down instead.
    ExpectSend(Decide(), 0, 0);
}

TEST_F(Strategy, AnEmptyBoardWithAZombieComingBuys) {
    sight.coins = 10;
    Zombie(1, 1, 8.0f);
    EXPECT_EQ(Decide().kind, Kind::Buy);
}

// Between waves: what the coins and the board allow.
struct CoinsCase {
    const char* name;
    int coins;
    std::vector<int> board;
    int upgradePrice;  // -1: not offered
    Kind expected;
};

class StrategyCoins : public Strategy, public ::testing::WithParamInterface<CoinsCase> {};

// No zombie is added here, so nothing on the lanes influences the choice.
TEST_P(StrategyCoins, BuysMergesUpgradesOrWaits) {
    const CoinsCase& c = GetParam();
    Board(c.board);
    sight.coins = c.coins;
    sight.upgradePrice = c.upgradePrice;
    // An offered upgrade raises the purchase price from 10 to 25; -1 marks that there is no such
    // price. With the upgrade at 150, the strategy needs 150 + 25 = 175 coins, which is why the
    // cases below try 175 and 174.
    sight.buyPriceAfterUpgrade = c.upgradePrice >= 0 ? 25 : -1;
    const Decision decision = Decide();
    EXPECT_EQ(decision.kind, c.expected) << decision.why;
    // In the merging case the level 1 vehicles are at indices 1 and 4; the higher pairs on that
    // board must be left alone.
    if (decision.kind == Kind::Merge) {
        EXPECT_EQ(sight.boardVehicles[static_cast<std::size_t>(decision.vehicle)], 1);
        EXPECT_EQ(sight.boardVehicles[static_cast<std::size_t>(decision.onto)], 1);
    }
}

// Boards of nine entries are full, shorter ones have room. The function at the end turns each
// case's name into part of the test's name, so names must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrategyCoins,
    ::testing::Values(CoinsCase{"OneCoinShortDoesNotBuy", 9, {1, 2}, -1, Kind::Wait},
                      CoinsCase{"TheExactPriceBuys", 10, {1, 2}, -1, Kind::Buy},
                      CoinsCase{"AFullBoardMergesTwoFirstLevelVehiclesToMakeRoom", 10, {2, 1, 3, 2, 1, 4, 2, 3, 2}, -1, Kind::Merge},
                      CoinsCase{"AFullBoardWithoutCoinsForAPurchaseDoesNotMerge", 9, {2, 1, 3, 2, 1, 4, 2, 3, 2}, -1, Kind::Wait},
                      CoinsCase{"AFullBoardThatNoMergeKeepsStrongWaitsWithoutAnUpgrade", 500, {2, 1, 3, 2, 4, 2, 3, 2, 5}, -1, Kind::Wait},
                      CoinsCase{"IdleCoinsOnAFullBoardBuyTheUpgrade", 175, {2, 1, 3, 2, 4, 2, 3, 2, 5}, 150, Kind::Upgrade},
                      CoinsCase{"NoUpgradeThatLeavesNoCoinsForAPurchaseAtTheNewPrice", 174, {2, 1, 3, 2, 4, 2, 3, 2, 5}, 150, Kind::Wait},
                      CoinsCase{"WithRoomOnTheBoardTheCoinsBuyVehiclesNotTheUpgrade", 500, {2, 3}, 150, Kind::Buy}),
    [](const ::testing::TestParamInfo<CoinsCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace play_test
