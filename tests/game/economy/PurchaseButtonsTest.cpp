/*
 * Drives the buy and upgrade buttons through real clicks and checks the board, the balance, the
 * stored values and what the buttons show. Both buttons pay from one counter, whose changes switch
 * them between their active and disabled faces. An upgrade raises the spawn level, which is stored
 * under CarSpawnLevel and passed on to the buy button and the vehicle controller, so the next
 * purchase has a new price and a new vehicle. Balances, limits and stored levels are set before
 * the buttons are made, because activation reads them.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/ChangeSpawnEntity.h"
#include "game/economy/CollectableModel.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/EntityCreateButton.h"
#include "game/economy/LevelUpSpawnCar_Button.h"
#include "game/economy/PriceListModel.h"
#include "testkit/BoardScene.h"
#include "game/CoinCounter.h"

namespace {

using game::EntityCreateButton;
using game::LevelUpSpawnCar_Button;

// The position in amounts is the level the price belongs to: Prices({10, 20, 40}) asks 40 at level
// 2. Every entry is paid in "Coin", the id the fixture gives its currency.
std::unique_ptr<game::PriceListModel> Prices(const std::vector<int>& amounts) {
    auto list = std::make_unique<game::PriceListModel>();
    for (int amount : amounts) list->_priceList.cost.emplace_back("Coin", std::vector<std::string>{}, amount);
    return list;
}

// The buy and upgrade buttons of a game screen over the test board, paying from one coin counter.
// Vehicles cost 10, 20, 40, 80, 160 by level; upgrades 100, 200, 300 from levels 1, 2 and 3.
class PurchaseButtons : public ::testing::Test, protected testkit::BoardScene {
protected:
    PurchaseButtons() : BoardScene(4) {
        coin->_id = "Coin";
        coin->_image = *coinIcon;
        active->name("active");
        disabled->name("disabled");
        for (auto& car : cars) car = std::make_unique<engine::Sprite>();
        coins = &test_support::MakeCounter(world.scene().CreateObject("Coins"), *coin);
    }

    // Sets the references both kinds of button share and returns the button still inactive. The
    // caller adds what its own kind needs and then activates it; until then the button shows no
    // price and answers no balance change.
    template <class T>
    T& MakeButton(const std::string& name, game::PriceListModel& prices) {
        auto& object = world.scene().CreateObject(name);
        object.SetActive(false);  // filled in first, then brought to life as a loaded level is
        auto& button = object.AddComponent<T>();
        button._price = *coin;
        button._priceList = prices;
        button._priceText = world.scene().CreateObject("Price", &object.transform()).AddComponent<engine::Text>();
        button._priceIconImage = world.scene().CreateObject("Icon", &object.transform()).AddComponent<engine::Image>();
        button._buttonImage = object.AddComponent<engine::Image>();
        button._currencyContainer = *coins;
        button._buttonActiveImage = *active;
        button._buttonDisabledImage = *disabled;
        // The click target sits on the same object as the price button, so Click() in the tests
        // takes the path a player's press would, including the refusal while it is not
        // interactable.
        button._button = object.AddComponent<engine::Button>();
        return button;
    }

    EntityCreateButton& MakeBuyButton() {
        auto& buy = MakeButton<EntityCreateButton>("Buy", *carPrices);
        buy._entityController = vehicles;
        buy.sceneObject().SetActive(true);
        return buy;
    }

    // The upgrade button needs the buy button to exist; both come to life together.
    std::pair<EntityCreateButton*, LevelUpSpawnCar_Button*> MakeBothButtons() {
        auto& buy = MakeButton<EntityCreateButton>("Buy", *carPrices);
        buy._entityController = vehicles;
        // Made while the buy button is still inactive, since it holds a reference to that button
        // and passes the spawn level on to it.
        auto& upgrade = MakeButton<LevelUpSpawnCar_Button>("Upgrade", *upgradePrices);
        upgrade._vehicleCreateButton = buy;
        auto& change = upgrade.sceneObject().AddComponent<game::ChangeSpawnEntity>();
        change._vehicleController = vehicles;
        upgrade._changeSpawnEntity = change;
        upgrade._newCarImage = world.scene().CreateObject("NewCar", &upgrade.transform()).AddComponent<engine::Image>();
        // In order of level, so the picture for level n is cars[n] and an upgrade from level 0
        // shows cars[1].
        for (auto& car : cars) upgrade._carsSprites.emplace_back(car.get());
        upgrade._currentValue = world.scene().CreateObject("Current", &upgrade.transform()).AddComponent<engine::Text>();
        upgrade._nextValue = world.scene().CreateObject("Next", &upgrade.transform()).AddComponent<engine::Text>();
        upgrade.sceneObject().SetActive(true);
        buy.sceneObject().SetActive(true);
        return {&buy, &upgrade};
    }

    static std::string PriceText(const game::ButtonPriceUpdater& button) { return button._priceText->text(); }
    // Accepts whatever picture is not the disabled one, so a button with a custom face still
    // counts as active.
    static bool LooksActive(const game::ButtonPriceUpdater& button) {
        return button._button->interactable() && button._buttonImage->sprite() != button._buttonDisabledImage.Get();
    }
    // A key that was never stored reads as the fallback.
    int Stored(const std::string& key, int fallback = 0) { return world.Settings().GetInt(key, fallback); }
    // Counts the vehicles really placed, not the controller's entityCount, which a test may set by
    // hand.
    int BoardVehicles() const { return static_cast<int>(vehicles->entityList.size()); }

    std::unique_ptr<engine::Sprite> coinIcon = std::make_unique<engine::Sprite>();
    std::unique_ptr<engine::Sprite> active = std::make_unique<engine::Sprite>();
    std::unique_ptr<engine::Sprite> disabled = std::make_unique<engine::Sprite>();
    std::array<std::unique_ptr<engine::Sprite>, 5> cars;
    std::unique_ptr<game::CollectableModel> coin = std::make_unique<game::CollectableModel>();
    std::unique_ptr<game::PriceListModel> carPrices = Prices({10, 20, 40, 80, 160});
    std::unique_ptr<game::PriceListModel> upgradePrices = Prices({100, 200, 300});
    game::CurrencyContainer* coins = nullptr;
};

// The last step is the last index, so three prices give 2 and an empty list gives -1.
TEST(PriceList, PricesAndTheLastStep) {
    auto prices = Prices({10, 20, 40});
    EXPECT_EQ(prices->GetPrice(0), 10);
    EXPECT_EQ(prices->GetPrice(2), 40);
    EXPECT_EQ(prices->GetMaxLevel(), 2);
    EXPECT_EQ(Prices({})->GetMaxLevel(), -1);
}

TEST_F(PurchaseButtons, BuyingWithExactlyThePriceLeavesNothingAndGreysTheButton) {
    // The balance equals the price exactly, the edge where a purchase must still go through: 10 -
    // 10 = 0.
    coins->SetCoin(10);
    auto& buy = MakeBuyButton();
    world.Step();
    EXPECT_EQ(PriceText(buy), "10");
    EXPECT_TRUE(LooksActive(buy));
    EXPECT_EQ(buy.GetCurrentPrice(), 10);

    buy._button->Click();
    EXPECT_EQ(BoardVehicles(), 1);
    EXPECT_EQ(coins->TotalCoin(), 0);
    // The balance is stored under the currency's own id, in the same settings that hold
    // CarSpawnLevel.
    EXPECT_EQ(Stored("Coin"), 0);
    EXPECT_TRUE(buy.IsDisabled());
    EXPECT_FALSE(buy._button->interactable());
    EXPECT_EQ(buy._buttonImage->sprite(), disabled.get());
    buy._button->Click();  // greyed out: nothing happens
    EXPECT_EQ(BoardVehicles(), 1);
}

TEST_F(PurchaseButtons, TheButtonLightsUpAgainWhenTheBalanceReachesThePrice) {
    coins->SetCoin(5);
    auto& buy = MakeBuyButton();
    EXPECT_TRUE(buy.IsDisabled());
    // Called directly, past the Button component that would swallow the click, so the refusal
    // comes from the price button itself.
    buy.OnButtonPressed();
    EXPECT_EQ(BoardVehicles(), 0);
    // 5 + 5 reaches the price of 10, and the button changes its face at once, with no frame run in
    // between.
    coins->AddCoin(5);
    EXPECT_FALSE(buy.IsDisabled());
    EXPECT_EQ(buy._buttonImage->sprite(), active.get());
    EXPECT_TRUE(buy._button->interactable());
}

TEST_F(PurchaseButtons, ABalanceChangeThatKeepsTheButtonAffordableLeavesItsFaceAlone) {
    coins->SetCoin(100);
    auto& buy = MakeBuyButton();
    auto custom = std::make_unique<engine::Sprite>();
    // A marker picture: if a balance change set the face again, the active sprite would replace
    // it. The balance goes from 100 to 130 and then 80, at no point below the price of 10.
    buy._buttonImage->sprite(custom.get());
    EXPECT_FALSE(buy.CanUpdateButton());
    coins->AddCoin(30);
    coins->RemoveCoin(50);
    EXPECT_EQ(buy._buttonImage->sprite(), custom.get());
}

TEST_F(PurchaseButtons, AtItsLimitTheBuyButtonShowsMaxAndNeverBuys) {
    coins->SetCoin(100);
    vehicles->maxEntity = 2;
    // Set by hand with no vehicle on the board, which is why the count below stays 0. The balance
    // of 100 would pay for a vehicle, so the limit alone is what stops the purchase.
    vehicles->entityCount = 2;
    auto& buy = MakeBuyButton();
    EXPECT_EQ(PriceText(buy), "Max");
    EXPECT_TRUE(buy.IsDisabled());
    buy.OnButtonPressed();
    buy._button->Click();
    EXPECT_EQ(BoardVehicles(), 0);
    EXPECT_EQ(coins->TotalCoin(), 100);
}

TEST_F(PurchaseButtons, AFailedPurchaseOnAFullBoardChargesNothing) {
    coins->SetCoin(1000);
    auto& buy = MakeBuyButton();
    // Fills every cell at 10 coins each. The balance has to cover one purchase more than the board
    // holds, or the extra click below would be refused for lack of money and not for lack of room.
    for (int i = 0; i < Rows * Columns; ++i) buy._button->Click();
    EXPECT_EQ(BoardVehicles(), Rows * Columns);
    EXPECT_EQ(coins->TotalCoin(), 1000 - 10 * Rows * Columns);
    buy._button->Click();
    EXPECT_EQ(BoardVehicles(), Rows * Columns);
    EXPECT_EQ(coins->TotalCoin(), 1000 - 10 * Rows * Columns);
}

TEST_F(PurchaseButtons, UpgradesClimbOneLevelEachUpToMaxAndTheBuyButtonFollows) {
    coins->SetCoin(10000);
    auto [buy, upgrade] = MakeBothButtons();
    struct Step {
        std::string current, next, price, buyPrice;
        int spawnLevel;
    };
    // What the buttons show before each click. Current and next are the spawn level counted from
    // one, so level 1 reads 2 and 3. Three upgrade prices end the climb at level 3, where the
    // vehicle price is 80 and the fifth one, 160, stays out of reach.
    const std::vector<Step> steps{{"1", "2", "100", "10", 0},
                                  {"2", "3", "200", "20", 1},
                                  {"3", "4", "300", "40", 2},
                                  {"Max", "Max", "Max", "80", 3}};
    int spent = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(upgrade->_currentValue->text(), step.current);
        EXPECT_EQ(upgrade->_nextValue->text(), step.next);
        EXPECT_EQ(PriceText(*upgrade), step.price);
        EXPECT_EQ(PriceText(*buy), step.buyPrice);
        EXPECT_EQ(buy->_startLevel, step.spawnLevel);
        EXPECT_EQ(vehicles->VehicleType(), static_cast<game::EntityType>(step.spawnLevel));
        // At Max there is no next vehicle to picture, and std::stoi would throw on the text.
        if (step.price != "Max") {
            EXPECT_EQ(upgrade->_newCarImage->sprite(), cars[static_cast<std::size_t>(step.spawnLevel + 1)].get());
            spent += std::stoi(step.price);
        }
        // The click in the last step meets a disabled button, so the stored level stays 3 and
        // spent stays 100 + 200 + 300 = 600.
        upgrade->_button->Click();
    }
    EXPECT_TRUE(upgrade->IsDisabled());
    EXPECT_EQ(upgrade->GetCurrentPrice(), -1);
    EXPECT_EQ(Stored("CarSpawnLevel"), 3);
    EXPECT_EQ(coins->TotalCoin(), 10000 - spent);

    buy->_button->Click();
    ASSERT_EQ(BoardVehicles(), 1);
    EXPECT_EQ(vehicles->entityList.back()->type, game::EntityType::Vehicle_4);
    EXPECT_EQ(coins->TotalCoin(), 10000 - spent - 80);
}

TEST_F(PurchaseButtons, TheStoredSpawnLevelIsTakenWhenTheUpgradeButtonIsCreated) {
    // Stored before the buttons exist. Level 2 is the third entry everywhere: Vehicle_3, a vehicle
    // price of 40, an upgrade price of 300 and a current value of 3.
    world.Settings().SetInt("CarSpawnLevel", 2);
    coins->SetCoin(1000);
    auto [buy, upgrade] = MakeBothButtons();
    EXPECT_EQ(upgrade->_startLevel, 2);
    EXPECT_EQ(buy->_startLevel, 2);
    EXPECT_EQ(vehicles->VehicleType(), game::EntityType::Vehicle_3);
    EXPECT_EQ(PriceText(*buy), "40");
    EXPECT_EQ(PriceText(*upgrade), "300");
    EXPECT_EQ(upgrade->_currentValue->text(), "3");
}

TEST_F(PurchaseButtons, AnUpgradeChargesTheOldLevelsPriceAndStoresTheNewLevel) {
    // Enough for the first upgrade but not the second: 150 - 100 = 50. Charging the new level's
    // 200 would have been impossible, and the 50 left still buys a vehicle at 20.
    coins->SetCoin(150);
    auto [buy, upgrade] = MakeBothButtons();
    upgrade->_button->Click();
    EXPECT_EQ(Stored("CarSpawnLevel"), 1);
    EXPECT_EQ(coins->TotalCoin(), 50);
    EXPECT_EQ(PriceText(*buy), "20");
    EXPECT_TRUE(upgrade->IsDisabled());  // 200 for the next
    EXPECT_FALSE(buy->IsDisabled());
}

}  // namespace

namespace {

TEST_F(PurchaseButtons, AStoredSpawnLevelOutsideTheVehicleLevelsBuysAVehicleThatExists) {
    struct Case {
        int stored;
        game::EntityType bought;
    };
    // Levels run from 0 for Vehicle_1 to 4 for Vehicle_5, and a stored value outside them is held
    // to the nearer end: -3 becomes 0 and 9 becomes 4. StoredSpawnLevel needs no button, so none
    // is made here.
    for (const Case& c : {Case{-3, game::EntityType::Vehicle_1}, Case{9, game::EntityType::Vehicle_5}}) {
        SCOPED_TRACE(c.stored);
        world.Settings().SetInt("CarSpawnLevel", c.stored);
        EXPECT_EQ(LevelUpSpawnCar_Button::StoredSpawnLevel(), static_cast<int>(c.bought));
    }
}

}  // namespace
