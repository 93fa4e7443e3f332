/*
 * Checks the asset rules for buying, upgrading and kill rewards against a complete level written
 * as JSON. The fixture's files have no problems to begin with; each Broken case damages one spot
 * in one of them and expects one line that names the place and the reason. Some rules compare
 * several files, such as the number of upgrade prices with the pictures in the level. The last
 * test takes the level out of the prefab and shows which of those rules no longer apply.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/AssetRulesFixture.h"

namespace purchase_rules_test {
namespace {

using rules_test::Broken;

// These three paths reach the other files as plain text: the level JSON spells out both price
// lists again, so a path changed here has to change there as well.
constexpr const char* Level = "prefabs/level.json";
constexpr const char* CarPrices = "data/prices/cars.json";
constexpr const char* UpgradePrices = "data/prices/upgrades.json";

// A level with a coin counter, the buy and upgrade buttons over its vehicle purchases, and its
// kill rewards.
class PurchaseRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        Write("sprites/face.json", R"({ "asset": "Sprite", "fields": { "imagePath": "sprites/face.png" } })");
        // One sprite asset for each of the five vehicle levels, all drawing on the same image
        // file, since the rules look at the links and their number.
        for (int level = 1; level <= 5; ++level) {
            Write("sprites/car_" + std::to_string(level) + ".json",
                  R"({ "asset": "Sprite", "fields": { "imagePath": "sprites/car.png" } })");
        }
        Write("data/currencies/coin.json", R"({ "asset": "CollectableModel", "fields": { "_id": "Coin" } })");
        // One amount to a line, because the EmptyPriceList case searches for the whole block with
        // its line breaks and indentation.
        Write(CarPrices, R"({ "asset": "PriceListModel", "fields": { "_priceList": {
  "cost": [
    { "Id": "Coin", "Amount": 10 },
    { "Id": "Coin", "Amount": 25 },
    { "Id": "Coin", "Amount": 60 }
  ] } } }
)");
        // Two upgrades lead from level 0 to level 2, the last of the three vehicle prices above.
        Write(UpgradePrices, R"({ "asset": "PriceListModel", "fields": { "_priceList": {
  "cost": [
    { "Id": "Coin", "Amount": 100 },
    { "Id": "Coin", "Amount": 200 }
  ] } } }
)");
        // The purchases themselves, outside the level: this level has no board to buy onto.
        Write("prefabs/purchases.json",
              R"({ "name": "Purchases", "components": [{ "component": "VehicleController", "fields": { "maxEntity": -1 } }] })");
        // A link written "#Name:Type" points at a component of an object in this file, "#" at the
        // root, and a path before the colon at a component in another file. Both buttons leave out
        // _price and _priceIconImage, so the clean test also holds that these are optional.
        // _carsSprites names car_5 twice to reach six pictures: the UpgradesPastTheTopLevel case
        // makes five upgrades, which need 5 + 1 pictures, and with fewer it would raise a second
        // problem.
        Write(Level, R"({
  "name": "Level",
  "components": [
    { "component": "LevelBehaviour" },
    { "component": "CurrencyManager", "fields": {
        "_levelBehaviour": "#", "_coinContainer": "#Coins:CurrencyContainer", "_animationFinishPoint": "#Coins",
        "_currencyItem": "#FlyingCoin:CurrencyItem", "_canvas": "#" } }
  ],
  "children": [
    { "name": "Coins", "components": [
        { "component": "CurrencyContainer", "fields": { "_text": "#Coins:Text", "_collectable": "data/currencies/coin.json", "_currencyImage": "#Coins:Image" } },
        { "component": "Text" }, { "component": "Image" }] },
    { "name": "FlyingCoin", "active": false, "components": [{ "component": "CurrencyItem" }] },
    { "name": "Buy", "components": [
        { "component": "Text" }, { "component": "Image" }, { "component": "Button" },
        { "component": "EntityCreateButton", "fields": {
            "_priceList": "data/prices/cars.json", "_priceText": "#Buy:Text", "_buttonImage": "#Buy:Image",
            "_currencyContainer": "#Coins:CurrencyContainer", "_buttonDisabledImage": "sprites/face.json",
            "_buttonActiveImage": "sprites/face.json", "_button": "#Buy:Button",
            "_entityController": "prefabs/purchases.json:VehicleController" } }] },
    { "name": "Upgrade", "components": [
        { "component": "Text" }, { "component": "Image" }, { "component": "Button" },
        { "component": "ChangeSpawnEntity", "fields": { "_vehicleController": "prefabs/purchases.json:VehicleController" } },
        { "component": "LevelUpSpawnCar_Button", "fields": {
            "_priceList": "data/prices/upgrades.json", "_priceText": "#Upgrade:Text", "_buttonImage": "#Upgrade:Image",
            "_currencyContainer": "#Coins:CurrencyContainer", "_buttonDisabledImage": "sprites/face.json",
            "_buttonActiveImage": "sprites/face.json", "_button": "#Upgrade:Button",
            "_vehicleCreateButton": "#Buy:EntityCreateButton", "_changeSpawnEntity": "#Upgrade:ChangeSpawnEntity",
            "_newCarImage": "#Upgrade:Image",
            "_carsSprites": ["sprites/car_1.json", "sprites/car_2.json", "sprites/car_3.json", "sprites/car_4.json",
                             "sprites/car_5.json", "sprites/car_5.json"],
            "_currentValue": "#Upgrade:Text", "_nextValue": "#Upgrade:Text" } }] }
  ]
}
)");
    }
};

// Every case below rests on this: a problem already present in the fixture's files would show up
// beside the expected one. The second Validate() runs only on failure, to print the lines.
TEST_F(PurchaseRules, ALevelWithItsButtonsAndRewardsIsClean) {
    EXPECT_EQ(Validate(), std::vector<std::string>{}) << Joined(Validate());
}

// Each broken copy gives one line: the file and line where the fault was written, the object, the
// field and why it matters.
class PurchaseProblems : public rules_test::BrokenCases<PurchaseRules> {};

TEST_P(PurchaseProblems, AreOneLineNamingFileAndLine) { ExpectTheOneProblem(); }

// Where a field is removed, the place expected is the line of its component, as the field has no
// line of its own any more. UpgradesPastTheTopLevel damages the price list but is reported in the
// level, where the button uses it; "_priceList" also stands on the buy button there, so the case
// names LevelUpSpawnCar_Button too. It turns two prices into five, one above the four steps
// between five levels. TooFewVehiclePictures leaves car_1 and car_2, while two upgrades need three
// pictures: the starting level and one for each step.
INSTANTIATE_TEST_SUITE_P(
    PurchaseRules, PurchaseProblems,
    ::testing::Values(
        Broken{"EmptyPriceList", CarPrices, R"(
    { "Id": "Coin", "Amount": 10 },
    { "Id": "Coin", "Amount": 25 },
    { "Id": "Coin", "Amount": 60 }
  )", "", "\"cost\"", "PriceListModel._priceList.cost", "is empty: a button selling from it would have no price"},
        Broken{"NegativePrice", CarPrices, R"("Amount": 25)", R"("Amount": -5)", R"("Amount": -5)",
               "PriceListModel._priceList.cost[1].Amount", "is -5: a price below zero would pay the buyer"},
        Broken{"UpgradesPastTheTopLevel", UpgradePrices, R"({ "Id": "Coin", "Amount": 200 })",
               R"({ "Id": "Coin", "Amount": 200 }, { "Id": "Coin", "Amount": 300 }, { "Id": "Coin", "Amount": 400 },
    { "Id": "Coin", "Amount": 500 })",
               "\"_priceList\"", "Level/Upgrade: LevelUpSpawnCar_Button._priceList", "sells 5 upgrades, but there are only 5 vehicle levels (4 upgrades at most)",
               "LevelUpSpawnCar_Button", Level},
        Broken{"TooFewVehiclePictures", Level, R"(, "sprites/car_3.json", "sprites/car_4.json",
                             "sprites/car_5.json", "sprites/car_5.json")",
               "", "\"_carsSprites\"", "Level/Upgrade: LevelUpSpawnCar_Button._carsSprites", "holds 2 pictures; the button shows the vehicle of every level it upgrades to, so it needs 3"},
        Broken{"BuyButtonWithoutPurchases", Level, R"(,
            "_entityController": "prefabs/purchases.json:VehicleController")", "", "\"component\": \"EntityCreateButton\"",
               "Level/Buy: EntityCreateButton._entityController",
               "is not set in the level: the button would sell nothing"},
        Broken{"UpgradeWithoutVehicleController", Level, R"("fields": { "_vehicleController": "prefabs/purchases.json:VehicleController" })",
               R"("fields": {})", "\"component\": \"ChangeSpawnEntity\"",
               "Level/Upgrade: ChangeSpawnEntity._vehicleController",
               "is not set in the level: upgrades would not change what is bought"},
        Broken{"ButtonWithoutPrices", Level, R"("_priceList": "data/prices/cars.json", )", "",
               "\"component\": \"EntityCreateButton\"", "Level/Buy: EntityCreateButton._priceList", "is required but not set"},
        Broken{"RewardWithoutCoin", Level, R"("_currencyItem": "#FlyingCoin:CurrencyItem", )", "",
               "\"component\": \"CurrencyManager\"", "Level: CurrencyManager._currencyItem", "is required but not set"}),
    rules_test::BrokenName);

// The counterpart of BuyButtonWithoutPurchases: the same link is missing, but with no
// LevelBehaviour in the file it is not a problem, since the level that uses the prefab can still
// supply it.
TEST_F(PurchaseRules, AButtonsPrefabLeavesItsBoardToTheLevel) {
    Replace(Level, R"({ "component": "LevelBehaviour" },)", "");
    // The search text starts at the comma before the field, as _entityController is the last one
    // and a comma left behind would break the JSON.
    Replace(Level, R"(,
            "_entityController": "prefabs/purchases.json:VehicleController")", "");
    // The link pointed at the root for its LevelBehaviour, which has just been removed, so it is
    // cleared as well. The manager requires it with or without a level, and that gives the one
    // line expected below.
    Replace(Level, R"("_levelBehaviour": "#", )", R"("_levelBehaviour": null, )");
    // Without a level around it, only the reward's own missing level is a fault of this file.
    const std::vector<std::string> lines = Validate();
    // Stops the test here if the count is wrong, because lines[0] must exist for the next check.
    ASSERT_EQ(lines.size(), 1u) << Joined(lines);
    EXPECT_NE(lines[0].find("CurrencyManager._levelBehaviour: is required but not set"), std::string::npos);
}

}  // namespace
}  // namespace purchase_rules_test
