/*
 * Checks the problems that asset validation reports for a level's outcome parts and the screens
 * that show it. The fixture writes a level prefab that contains an instance of a separate screens
 * prefab and fills that instance's remaining links through overrides. One test confirms that this
 * set of files is free of problems; the table of cases then breaks one piece of text at a time and
 * expects the matching problem. The cases are only meaningful while the unbroken files pass, so a
 * failure of the first test should be looked at before the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/AssetRulesFixture.h"

namespace outcome_rules_test {
namespace {

using rules_test::Broken;

constexpr const char* Level = "prefabs/level.json";
// The level's JSON below repeats this path as plain text, and so does the place expected by one of
// the cases, so all three have to change together.
constexpr const char* Screens = "prefabs/screens.json";

// A level with its game manager, pass behaviour and base, and its screens as an instance of a
// screens prefab that leaves the level's own parts to the level.
class OutcomeRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        Write("data/currencies/coin.json", R"({ "asset": "CollectableModel", "fields": { "_id": "Coin" } })");
        // Not linked from the level on purpose of the test data: a GameManager without
        // _carPriceList is accepted while _autoPrice is false, and the AutoPriceWithoutPrices case
        // relies on that gap.
        Write("data/prices/cars.json",
              R"({ "asset": "PriceListModel", "fields": { "_priceList": { "cost": [{ "Id": "Coin", "Amount": 10 }] } } })");
        // References begin with "#" and a path inside the prefab, with a component after a colon
        // where one is meant: "#Win/Next" is a child of Win, "#Start:Text" the text on Start.
        // StatsScreen, _levelBehaviour, _levelPassBehaviour and _statsManager are left out, and
        // must not count as problems in this file by itself.
        Write(Screens, R"({
  "name": "Screens",
  "components": [
    { "component": "LevelUIManager", "fields": {
        "StartScreen": "#Start", "GameScreen": "#Game", "WinScreen": "#Win", "FailScreen": "#Fail",
        "UpgradeScreen": "#Upgrade", "_levelText": "#Start:Text", "_coinContainer": "#Coins",
        "_gemContainer": "#Gems", "_gemEndScreenPos": "#GemEnd", "_nextButton": "#Win/Next",
        "_retryButton": "#Fail/Retry", "_minUpgradeLevel": 3 } }
  ],
  "children": [
    { "name": "Start", "components": [{ "component": "Text" }] },
    { "name": "Game" }, { "name": "Upgrade" }, { "name": "GemEnd" },
    { "name": "Win", "children": [{ "name": "Next" }] },
    { "name": "Fail", "children": [{ "name": "Retry" }] },
    { "name": "Coins", "components": [
        { "component": "CurrencyContainer", "fields": { "_text": "#Start:Text", "_collectable": "data/currencies/coin.json", "_currencyImage": "#Coins:Image" } },
        { "component": "Image" }] },
    { "name": "Gems", "components": [
        { "component": "CurrencyContainer", "fields": { "_text": "#Start:Text", "_collectable": "data/currencies/coin.json", "_currencyImage": "#Gems:Image" } },
        { "component": "Image" }] }
  ]
}
)");
        // A bare "#" is the root of this prefab and "#:StatsManager" a component on it, while
        // "#Screens/Coins:CurrencyContainer" reaches into the screens instance. Override keys name
        // a component and field of the instance, and their values are resolved in the level. That
        // is how StatsScreen can point to Stats, which is a child of the level and not of the
        // screens.
        Write(Level, R"({
  "name": "Level",
  "components": [
    { "component": "LevelBehaviour" },
    { "component": "GameManager", "fields": {
        "_autoPrice": false, "_levelStartCoin": 40, "_prizeCoolDown": 5, "_prize": 5,
        "_coinContainer": "#Screens/Coins:CurrencyContainer", "_goldContainer": "#Screens/Gems:CurrencyContainer",
        "_uIManager": "#Screens:LevelUIManager", "_levelBehaviour": "#" } },
    { "component": "LevelPassBehaviour", "fields": { "_levelBehaviour": "#" } },
    { "component": "StatsManager", "fields": {
        "statItems": [
          { "key": "Killed_Enemies", "value": "#Stats/Killed" },
          { "key": "Merged_Vehicles", "value": "#Stats/Merged" },
          { "key": "Purchased_Vehicles", "value": "#Stats/Bought" }
        ],
        "_currencyContainer": "#Screens/Coins:CurrencyContainer", "_statsAnimation": "#Stats:StatsAnimation" } }
  ],
  "children": [
    { "name": "Stats", "components": [{ "component": "StatsAnimation", "fields": { "_statsManager": "#:StatsManager" } }],
      "children": [
        { "name": "Killed", "components": [{ "component": "StatItem", "fields": { "_itemName": "#Stats/Killed:Text", "_valueText": "#Stats/Killed:Text" } }, { "component": "Text" }] },
        { "name": "Merged", "components": [{ "component": "StatItem", "fields": { "_itemName": "#Stats/Merged:Text", "_valueText": "#Stats/Merged:Text" } }, { "component": "Text" }] },
        { "name": "Bought", "components": [{ "component": "StatItem", "fields": { "_itemName": "#Stats/Bought:Text", "_valueText": "#Stats/Bought:Text" } }, { "component": "Text" }] }
      ] },
    { "name": "Base", "components": [{ "component": "TowerScript", "fields": { "_levelBehaviour": "#" } }] },
    { "prefab": "prefabs/screens.json", "name": "Screens",
      "overrides": {
        ":LevelUIManager.StatsScreen": "#Stats",
        ":LevelUIManager._levelBehaviour": "#",
        ":LevelUIManager._levelPassBehaviour": "#:LevelPassBehaviour",
        ":LevelUIManager._statsManager": "#:StatsManager"
      } }
  ]
}
)");
    }
};

TEST_F(OutcomeRules, ALevelWithItsOutcomeAndScreensIsClean) {
    // The joined list is printed on failure, so that unexpected problems can be read in the test's
    // output.
    EXPECT_EQ(Validate(), std::vector<std::string>{}) << Joined(Validate());
}

class OutcomeProblems : public rules_test::BrokenCases<OutcomeRules> {};

// The problem has to match in file, line, place and message, and no second one may turn up beside
// it.
TEST_P(OutcomeProblems, AreOneLineNamingFileAndLine) { ExpectTheOneProblem(); }

// Links are broken by removing them together with their comma, which keeps the JSON valid. A
// missing field has no line of its own, so it is reported at its component, whereas the zero
// cool-down is reported at the field itself. A missing override is reported at the instance's
// "prefab" line in the level, under "Level/Screens", because that link is only needed once the
// screens stand in a level. The retry button belongs to the screens prefab itself, so its problem
// names that file and the place "Screens".
INSTANTIATE_TEST_SUITE_P(
    OutcomeRules, OutcomeProblems,
    ::testing::Values(
        Broken{"AutoPriceWithoutPrices", Level, R"("_autoPrice": false)", R"("_autoPrice": true)",
               "\"component\": \"GameManager\"", "Level: GameManager._carPriceList", "is not set: with _autoPrice the starting coins are twice a vehicle's price from this list"},
        Broken{"PrizeWithoutCoolDown", Level, R"("_prizeCoolDown": 5)", R"("_prizeCoolDown": 0)", "\"_prizeCoolDown\"",
               "Level: GameManager._prizeCoolDown",
               "is 0.000000: the idle prize would be paid at every physics step"},
        Broken{"ManagerWithoutScreens", Level, R"("_uIManager": "#Screens:LevelUIManager", )", "",
               "\"component\": \"GameManager\"", "Level: GameManager._uIManager", "is required but not set"},
        Broken{"PassWithoutLevel", Level, R"({ "component": "LevelPassBehaviour", "fields": { "_levelBehaviour": "#" } })",
               R"({ "component": "LevelPassBehaviour" })", "\"component\": \"LevelPassBehaviour\"",
               "Level: LevelPassBehaviour._levelBehaviour", "is required but not set"},
        Broken{"BaseWithoutLevel", Level, R"({ "component": "TowerScript", "fields": { "_levelBehaviour": "#" } })",
               R"({ "component": "TowerScript" })", "\"component\": \"TowerScript\"",
               "Level/Base: TowerScript._levelBehaviour",
               "is not set in the level: zombies reaching the base would never lose the level"},
        Broken{"ScreensWithoutTheirLevel", Level, R"(        ":LevelUIManager._levelBehaviour": "#",
)", "", "\"prefab\": \"prefabs/screens.json\"", "Level/Screens: LevelUIManager._levelBehaviour",
               "is not set in the level: play could never start the level"},
        Broken{"ScreensWithoutARetryButton", Screens, R"(,
        "_retryButton": "#Fail/Retry")", "", "\"component\": \"LevelUIManager\"",
               "Screens: LevelUIManager._retryButton", "is required but not set", "", nullptr, 2},
        Broken{"StatisticsWithoutTheirCountUp", Level, R"(, "_statsAnimation": "#Stats:StatsAnimation")", "",
               "\"component\": \"StatsManager\"", "Level: StatsManager._statsAnimation", "is required but not set"}),
    rules_test::BrokenName);

}  // namespace
}  // namespace outcome_rules_test
