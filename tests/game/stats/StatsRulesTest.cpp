/*
 * Validates a statistics screen written as JSON and compares the complete list of problems. SetUp
 * writes a correct screen, and each test after the first damages it with Replace before calling
 * Validate. Since whole lists are compared, an additional, absent or reordered message fails the
 * test. The passages given to Replace repeat the JSON of SetUp, line breaks and indentation
 * included, so both must be changed together.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/AssetRulesFixture.h"

namespace stats_rules_test {
namespace {

constexpr const char* Screen = "prefabs/stats.json";

// Returns the JSON of one row object whose StatItem refers to its own two children: Row("Killed")
// refers to "#Killed/Name:Text" and "#Killed/Value:Text". The text ends without a comma or line
// break, so the caller supplies the separators.
std::string Row(const std::string& name) {
    return R"(    { "name": ")" + name + R"(", "components": [{ "component": "StatItem", "fields": { "_itemName": "#)" +
           name + R"(/Name:Text", "_valueText": "#)" + name + R"(/Value:Text" } }],
      "children": [{ "name": "Name", "components": [{ "component": "Text" }] }, { "name": "Value", "components": [{ "component": "Text" }] }] })";
}

// A statistics screen with its three rows, their count-up and the coin counter its reward is paid
// into.
class StatsRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        // The screen's CurrencyContainer names this asset in _collectable, so it has to exist for
        // the undamaged screen to pass.
        Write("data/currencies/coin.json", R"({ "asset": "CollectableModel", "fields": { "_id": "Coin" } })");
        Write(Screen, R"({
  "name": "Stats",
  "components": [{ "component": "StatsManager", "fields": {
    "statItems": [
      { "key": "Killed_Enemies", "value": "#Killed" },
      { "key": "Merged_Vehicles", "value": "#Merged" },
      { "key": "Purchased_Vehicles", "value": "#Purchased" } ],
    "_currencyContainer": "#Coins:CurrencyContainer",
    "_statsAnimation": "#Panel:StatsAnimation" } }],
  "children": [
    { "name": "Panel", "components": [{ "component": "StatsAnimation", "fields": { "_statsManager": "#:StatsManager" } }] },
)" + Row("Killed") + ",\n" +
                          Row("Merged") + ",\n" + Row("Purchased") + R"(,
    { "name": "Coins", "components": [
      { "component": "CurrencyContainer", "fields": { "_text": "#Coins:Text", "_collectable": "data/currencies/coin.json", "_currencyImage": "#Coins:Image" } },
      { "component": "Text" }, { "component": "Image" }] }
  ]
}
)");
    }

    // Joins the place of the anchor, the object path, the component's field and the message. For a
    // field that a test has removed, the anchor has to be other text that is still in the screen,
    // such as the component's name.
    std::string ManagerLine(const std::string& anchor, const std::string& field, const std::string& message) const {
        return At(Screen, anchor) + ": Stats: StatsManager." + field + ": " + message;
    }
};

TEST_F(StatsRules, AFullStatisticsScreenIsClean) {
    // This is the baseline for the tests below: with no problems here, whatever they report comes
    // from their own edit.
    ExpectNoProblems();
}

TEST_F(StatsRules, EveryStatisticNeedsARow) {
    // The comma in front goes with the entry, which keeps the array valid JSON. The Merged row
    // object itself stays among the children, so only the map lacks it.
    Replace(Screen, R"(,
      { "key": "Merged_Vehicles", "value": "#Merged" })",
            "");
    EXPECT_EQ(Validate(),
              std::vector<std::string>{ManagerLine(
                  "\"statItems\"", "statItems",
                  "has no row for Merged_Vehicles: what it counts is lost, and the screen cannot show it")});
}

TEST_F(StatsRules, ARowMustBeSetAndShowOneStatistic) {
    // The key stays and only its value is null, which is reported differently from an entry that
    // is absent.
    Replace(Screen, R"("value": "#Merged")", R"("value": null)");
    // Killed now serves two keys. The entry listed first keeps it, so the problem is reported on
    // Purchased_Vehicles.
    Replace(Screen, R"("value": "#Purchased")", R"("value": "#Killed")");
    EXPECT_EQ(Validate(),
              (std::vector<std::string>{
                  ManagerLine("\"statItems\"", "statItems[Merged_Vehicles]", "is not set: what it counts is lost"),
                  ManagerLine("\"statItems\"", "statItems[Purchased_Vehicles]",
                              "'Killed' is already the row of Killed_Enemies: one row shows one statistic")}));
}

TEST_F(StatsRules, TheRewardNeedsItsCounter) {
    Replace(Screen, R"(,
    "_currencyContainer": "#Coins:CurrencyContainer")",
            "");
    EXPECT_EQ(Validate(), std::vector<std::string>{ManagerLine(R"("component": "StatsManager")", "_currencyContainer",
                                                               "is required but not set")});
}

TEST_F(StatsRules, TheScreenNeedsItsCountUpAndTheCountUpItsRows) {
    Replace(Screen, R"(,
    "_statsAnimation": "#Panel:StatsAnimation")",
            "");
    // With both ends of the link cut, the manager on the root is reported before the animation on
    // its child.
    Replace(Screen, R"("fields": { "_statsManager": "#:StatsManager" })", R"("fields": {})");
    EXPECT_EQ(Validate(),
              (std::vector<std::string>{
                  ManagerLine(R"("component": "StatsManager")", "_statsAnimation", "is required but not set"),
                  At(Screen, R"("name": "Panel")") +
                      ": Stats/Panel: StatsAnimation._statsManager: is required but not set"}));
}

TEST_F(StatsRules, ARowNeedsBothTexts) {
    // The comma between the two fields belongs to the second passage, so the JSON is valid again
    // only after both replacements, leaving an empty fields object.
    Replace(Screen, R"("_valueText": "#Merged/Value:Text" )", "");
    Replace(Screen, R"("_itemName": "#Merged/Name:Text", )", "");
    EXPECT_EQ(Validate(),
              (std::vector<std::string>{
                  At(Screen, R"("name": "Merged")") + ": Stats/Merged: StatItem._itemName: is required but not set",
                  At(Screen, R"("name": "Merged")") + ": Stats/Merged: StatItem._valueText: is required but not set"}));
}

}  // namespace
}  // namespace stats_rules_test
