/*
 * Checks a currency counter that keeps a balance, stores it in the world's settings and shows it
 * as text. A change reaches the balance and the store at once, while the text catches up over
 * several physics steps: five texts a tenth of the change apart, then the full balance. SetCoin
 * skips that count. Tests follow the text with a watcher component, so they see what stood on
 * screen at a given physics step. Counters of the same currency share one stored value under its
 * id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/ScopedLogCapture.h"
#include "engine/time/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyContainer.h"
#include "game/CoinCounter.h"

namespace {

using game::CurrencyContainer;

// Notes the counter's text at every physics step, before that step's routines run: the k-th note
// is what the k-th step of the count left on screen.
class TextWatcher : public engine::Behaviour {
public:
    engine::Ref<engine::Text> watched;
    std::vector<std::string> seen;
    // Reads the watched text without a check, so it has to be set before the world steps again.
    void OnPhysicsStep() override { seen.push_back(watched->text()); }
};

class Currency : public ::testing::Test {
protected:
    Currency() {
        icon->name("coin");
        coin->_id = "Coin";
        coin->_image = *icon;
    }

    CurrencyContainer& MakeContainer(const std::string& name = "Coins") {
        CurrencyContainer& container = test_support::MakeCounter(world.scene().CreateObject(name), *coin);
        container.OnMoneyChanged.Add([this] { ++moneyChanged; });
        return container;
    }

    // Steps frames until the watcher has noted `steps` physics steps.
    std::vector<std::string> WatchSteps(CurrencyContainer& container, std::size_t steps) {
        // A new watcher starts with an empty list, so two calls in a row watch consecutive steps
        // and not the whole history.
        auto& watcher = world.scene().CreateObject("Watcher").AddComponent<TextWatcher>();
        watcher.watched = container._text;
        // The loop ends on the number of notes, as a frame need not hold exactly one physics step;
        // the limit of 100 frames stops a test whose physics does not run.
        for (int frame = 0; frame < 100 && watcher.seen.size() < steps; ++frame) world.Step();
        return watcher.seen;
    }

    int Stored() { return world.Settings().GetInt("Coin", 0); }

    std::unique_ptr<engine::Sprite> icon = std::make_unique<engine::Sprite>();
    std::unique_ptr<game::CollectableModel> coin = std::make_unique<game::CollectableModel>();
    int moneyChanged = 0;
    // Declared last and so destroyed first: the counters in the world refer to the icon and the
    // currency above.
    engine::World world;
};

struct CountCase {
    const char* name;
    int start;
    int change;  // positive: AddCoin, negative: RemoveCoin of its size
    std::vector<std::string> texts;  // the five intermediate texts, then the final one
};

class CountAnimation : public Currency, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountAnimation, TheBalanceChangesAtOnceAndTheTextCountsOverFivePhysicsSteps) {
    const CountCase& test = GetParam();
    CurrencyContainer& container = MakeContainer();
    container.SetCoin(test.start);
    int completed = 0;
    if (test.change >= 0) {
        container.AddCoin(test.change, [&completed] { ++completed; });
    } else {
        container.RemoveCoin(-test.change);
    }
    // The sum is made in long long because it can exceed int: INT_MAX - 100 + 1000 is clamped to
    // INT_MAX.
    const auto expected = static_cast<int>(std::clamp<long long>(static_cast<long long>(test.start) + test.change, INT_MIN, INT_MAX));
    EXPECT_EQ(container.TotalCoin(), expected);
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(moneyChanged, 1);
    EXPECT_EQ(container._text->text(), test.texts.front());  // the first tenth shows at once

    // The first note is the text left by the call itself and the sixth is the final balance.
    EXPECT_EQ(WatchSteps(container, 6), test.texts);
    // RemoveCoin is called without a completion callback, so for a removal the count stays 0.
    EXPECT_EQ(completed, test.change >= 0 ? 1 : 0);
    EXPECT_EQ(moneyChanged, 1);
}

// The step is the change divided by ten with the remainder dropped. Adding 7 gives steps of 0, so
// the text stays at 50 and then jumps to 57; removing 25 gives steps of 2, from 98 to 90, and then
// 75. Adding 1000 at INT_MAX - 100 can move the balance by just 100, so the step is 10.
INSTANTIATE_TEST_SUITE_P(
    Examples, CountAnimation,
    ::testing::Values(CountCase{"Add100From50", 50, 100, {"60", "70", "80", "90", "100", "150"}},
                      CountCase{"Add7From50", 50, 7, {"50", "50", "50", "50", "50", "57"}},
                      CountCase{"Remove25From100", 100, -25, {"98", "96", "94", "92", "90", "75"}},
                      CountCase{"Remove25From10GoesBelowZero", 10, -25, {"8", "6", "4", "2", "0", "-15"}},
                      // Near the limits the count steps by the change the balance could take.
                      CountCase{"Add1000NearTheTop", INT_MAX - 100, 1000,
                                {std::to_string(INT_MAX - 90), std::to_string(INT_MAX - 80), std::to_string(INT_MAX - 70),
                                 std::to_string(INT_MAX - 60), std::to_string(INT_MAX - 50), std::to_string(INT_MAX)}},
                      CountCase{"Remove1000NearTheBottom", INT_MIN + 100, -1000,
                                {std::to_string(INT_MIN + 90), std::to_string(INT_MIN + 80), std::to_string(INT_MIN + 70),
                                 std::to_string(INT_MIN + 60), std::to_string(INT_MIN + 50), std::to_string(INT_MIN)}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Currency, CompletedRunsOnlyWhenTheTextHasSettled) {
    CurrencyContainer& container = MakeContainer();
    container.SetCoin(0);
    std::string textWhenCompleted;
    // Steps of 4 show 4 to 20 and then 40; the callback must find 40 already on screen.
    container.AddCoin(40, [&] { textWhenCompleted = container._text->text(); });
    // The fifth physics step ends the count: the watcher notes it before the count resumes.
    WatchSteps(container, 4);
    EXPECT_TRUE(textWhenCompleted.empty());
    WatchSteps(container, 1);
    EXPECT_EQ(textWhenCompleted, "40");
}

TEST_F(Currency, OverlappingCountsSettleOnTheBalanceAfterTheLastOne) {
    CurrencyContainer& container = MakeContainer();
    container.SetCoin(50);
    int completed = 0;
    container.AddCoin(100, [&] { ++completed; });
    // This count starts at the balance of 150 and not at the 60 on screen, and its first tenth is
    // 2.
    container.AddCoin(20, [&] { ++completed; });
    EXPECT_EQ(container.TotalCoin(), 170);
    EXPECT_EQ(Stored(), 170);
    EXPECT_EQ(container._text->text(), "152");  // the second count, from 150
    WatchSteps(container, 6);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(container._text->text(), "170");
}

TEST_F(Currency, ACountNeverShowsMoreThanTheBalanceWhenTheBalanceDropsMeanwhile) {
    CurrencyContainer& container = MakeContainer();
    container.SetCoin(0);
    container.AddCoin(1000);  // counts by 100 a step
    EXPECT_EQ(container._text->text(), "100");
    container.SetCoin(250);  // shown outright; the count goes on from where it stood
    const std::vector<std::string> seen = WatchSteps(container, 6);
    // The count goes on to 200 over the 250 just shown; its next value, 300, is above the balance
    // and is held at 250.
    EXPECT_EQ(seen, (std::vector<std::string>{"250", "200", "250", "250", "250", "250"}));
}

TEST_F(Currency, ACountStopsWithItsCounterButTheMoneyIsAlreadyThere) {
    CurrencyContainer& container = MakeContainer();
    container.SetCoin(50);
    int completed = 0;
    container.AddCoin(100, [&] { ++completed; });
    container.enabled(false);
    WatchSteps(container, 6);
    EXPECT_EQ(completed, 0);
    // The text stays where the first tenth left it, 50 + 10, although 150 is already stored.
    EXPECT_EQ(container._text->text(), "60");
    EXPECT_EQ(Stored(), 150);
}

TEST_F(Currency, AHiddenCounterTakesTheMoneyAtOnceWithoutACount) {
    engine::ScopedLogCapture log;
    CurrencyContainer& container = MakeContainer();
    container.SetCoin(50);
    container.sceneObject().SetActive(false);
    int completed = 0;
    container.AddCoin(30, [&] { ++completed; });
    EXPECT_EQ(container.TotalCoin(), 80);
    EXPECT_EQ(Stored(), 80);
    EXPECT_EQ(container._text->text(), "80");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(moneyChanged, 1);
    // Taking the short way must be silent too: a hidden counter is an ordinary case and not an
    // error to log.
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Currency, SetCoinSetsShowsAndStoresWithoutTellingListeners) {
    CurrencyContainer& container = MakeContainer();
    container.SetCoin(321);
    EXPECT_EQ(container.TotalCoin(), 321);
    EXPECT_EQ(Stored(), 321);
    EXPECT_EQ(container._text->text(), "321");
    EXPECT_EQ(container._currencyImage->sprite(), icon.get());
    EXPECT_EQ(moneyChanged, 0);
}

struct StartCase {
    const char* name;
    bool clearOnLevel;
    int stored;  // -1: nothing stored yet
    int start;
    int expected;
};

class StartAmount : public Currency, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartAmount, TakesTheLargerOfTheCarriedBalanceAndTheStart) {
    const StartCase& test = GetParam();
    // Left unset for -1, so that SetStartCollectable also meets a currency with no key.
    if (test.stored >= 0) world.Settings().SetInt("Coin", test.stored);
    CurrencyContainer& container = MakeContainer();
    container._clearOnLevel = test.clearOnLevel;
    container.SetStartCollectable(test.start);
    EXPECT_EQ(container.TotalCoin(), test.expected);
    EXPECT_EQ(Stored(), test.expected);
    EXPECT_EQ(container._text->text(), std::to_string(test.expected));
    EXPECT_EQ(container._currencyImage->sprite(), icon.get());
    EXPECT_EQ(moneyChanged, 0);
}

// With _clearOnLevel the carried balance counts as 0, so a start of -5 gives max(0, -5) = 0.
INSTANTIATE_TEST_SUITE_P(Rules, StartAmount,
                         ::testing::Values(StartCase{"CarriedIsLarger", false, 100, 40, 100},
                                           StartCase{"StartIsLarger", false, 10, 40, 40},
                                           StartCase{"NothingStored", false, -1, 40, 40},
                                           StartCase{"ClearedOnLevel", true, 100, 40, 40},
                                           StartCase{"ClearedOnLevelWithANegativeStart", true, 100, -5, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Currency, CanAffordReadsWhatAnotherCounterOfTheSameCurrencyStored) {
    CurrencyContainer& shop = MakeContainer("Shop");
    CurrencyContainer& hud = MakeContainer("Hud");
    shop.SetCoin(10);
    EXPECT_FALSE(shop.CanAfford(300));
    hud.SetCoin(500);
    EXPECT_EQ(shop.TotalCoin(), 10);  // not read until asked
    // CanAfford reads the shared store again and keeps the result, so the shop's balance goes from
    // 10 to 500.
    EXPECT_TRUE(shop.CanAfford(300));
    EXPECT_EQ(shop.TotalCoin(), 500);
    EXPECT_TRUE(shop.CanAfford(500));
    EXPECT_FALSE(shop.CanAfford(501));
}

TEST_F(Currency, TheBalanceSaturatesInsteadOfWrappingRound) {
    CurrencyContainer& container = MakeContainer();
    container.SetCoin(INT_MAX - 5);
    container.AddCoin(100);
    EXPECT_EQ(container.TotalCoin(), INT_MAX);
    container.SetCoin(INT_MIN + 5);
    // The negation of INT_MIN does not fit an int, so the amount added is INT_MAX and the balance
    // becomes INT_MIN + 5 + INT_MAX = 4.
    container.RemoveCoin(INT_MIN);
    EXPECT_EQ(container.TotalCoin(), INT_MIN + 5 + INT_MAX);
    WatchSteps(container, 6);
    EXPECT_EQ(container._text->text(), std::to_string(INT_MIN + 5 + INT_MAX));
}

TEST_F(Currency, ACounterWithoutACurrencyKeepsItsBalanceInMemoryAndSaysSoOnce) {
    engine::ScopedLogCapture log;
    CurrencyContainer& container = MakeContainer();
    container._collectable = nullptr;
    container.SetCoin(20);
    container.AddCoin(10);
    EXPECT_EQ(container.TotalCoin(), 30);
    EXPECT_TRUE(container.CanAfford(30));
    EXPECT_FALSE(world.Settings().HasKey("Coin"));
    // Several calls above meet the missing currency, yet the error is logged once.
    EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);
}

}  // namespace
