/*
 * Checks the rules for currencies and their counters against small JSON assets written afresh for
 * each test. The fixture sets up a valid Coin and Gold with one counter each, and the clean test
 * holds that this start has no problems. Each Broken case then changes one piece of text and
 * expects a single problem at a given place with a given reason. The last test leaves the files
 * aside and asks IsProgressKey directly which keys belong to the player's progress.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/AssetRulesFixture.h"
#include "game/economy/EconomyRules.h"

namespace economy_rules_test {
namespace {

using rules_test::Broken;

constexpr const char* Counters = "prefabs/counters.json";
// The Counters JSON spells this path out again as Gold's _collectable, so the two have to change
// together.
constexpr const char* Gold = "data/currencies/gold.json";

// Two currencies and a counter for each.
class EconomyRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        Write("sprites/coin.json", R"({ "asset": "Sprite", "fields": { "imagePath": "sprites/coin.png" } })");
        Write("data/currencies/coin.json",
              R"({ "asset": "CollectableModel", "fields": { "_id": "Coin", "_image": "sprites/coin.json" } })");
        // The line break matters: "_id" shares the second line with "fields", the text the
        // CurrencyIds cases give as the place of the problem. Gold has no _image, so the clean
        // test also holds that a currency may go without one.
        Write(Gold, R"({ "asset": "CollectableModel",
  "fields": { "_id": "Gold", "_category": ["premium"] } })");
        Write(Counters, R"({
  "name": "Counters",
  "children": [
    { "name": "Coins", "components": [
      { "component": "CurrencyContainer", "fields": { "_text": "#Coins:Text", "_collectable": "data/currencies/coin.json", "_currencyImage": "#Coins:Image" } },
      { "component": "Text" }, { "component": "Image" }] },
    { "name": "Gold", "components": [
      { "component": "CurrencyContainer", "fields": { "_text": "#Gold:Text", "_collectable": "data/currencies/gold.json", "_currencyImage": "#Gold:Image" } },
      { "component": "Text" }, { "component": "Image" }] }
  ]
}
)");
    }
};

TEST_F(EconomyRules, TwoCurrenciesWithTheirCountersAreClean) {
    ExpectNoProblems();
}

// The Coins counter contains this text too, so the CounterLinks cases add "Gold" to tell the two
// apart.
constexpr const char* GoldCounter = R"("component": "CurrencyContainer")";

class CounterLinks : public rules_test::BrokenCases<EconomyRules> {};

TEST_P(CounterLinks, AreRequired) { ExpectTheOneProblem(); }

// Each search text takes one comma along with its field so that the JSON still parses: the comma
// after _text and _collectable, but the one before _currencyImage, which comes last.
INSTANTIATE_TEST_SUITE_P(
    EconomyRules, CounterLinks,
    ::testing::Values(Broken{"text", Counters, R"("_text": "#Gold:Text", )", "", GoldCounter,
                             "Counters/Gold: CurrencyContainer._text", "is required but not set", "\"Gold\""},
                      Broken{"collectable", Counters, R"("_collectable": "data/currencies/gold.json", )", "",
                             GoldCounter, "Counters/Gold: CurrencyContainer._collectable", "is required but not set",
                             "\"Gold\""},
                      Broken{"currencyImage", Counters, R"(, "_currencyImage": "#Gold:Image")", "", GoldCounter,
                             "Counters/Gold: CurrencyContainer._currencyImage", "is required but not set", "\"Gold\""}),
    rules_test::BrokenName);

class CurrencyIds : public rules_test::BrokenCases<EconomyRules> {};

TEST_P(CurrencyIds, AreOneLineAtTheId) { ExpectTheOneProblem(); }

// A balance is stored under the currency's id, so an id shared with another currency or with a
// progress key would mix two values under one key.
INSTANTIATE_TEST_SUITE_P(
    EconomyRules, CurrencyIds,
    ::testing::Values(
        Broken{"Empty", Gold, R"("_id": "Gold")", R"("_id": "")", "\"fields\"", "CollectableModel._id",
               "is required but empty"},
        Broken{"SameAsAnother", Gold, R"("_id": "Gold")", R"("_id": "Coin")", "\"fields\"", "CollectableModel._id",
               "'Coin' is already the id of data/currencies/coin.json: both currencies would keep their balance under "
               "one key"},
        Broken{"LevelNumber", Gold, R"("_id": "Gold")", R"("_id": "Level")", "\"fields\"", "CollectableModel._id",
               "'Level' is a key the game keeps the player's progress under: the balance would overwrite it"},
        Broken{"PreviousLevel", Gold, R"("_id": "Gold")", R"("_id": "PreviousLevel")", "\"fields\"",
               "CollectableModel._id",
               "'PreviousLevel' is a key the game keeps the player's progress under: the balance would overwrite it"},
        Broken{"WonLevel", Gold, R"("_id": "Gold")", R"("_id": "LevelSucceed_12")", "\"fields\"",
               "CollectableModel._id",
               "'LevelSucceed_12' is a key the game keeps the player's progress under: the balance would overwrite it"},
        Broken{"PurchaseLevel", Gold, R"("_id": "Gold")", R"("_id": "CarSpawnLevel")", "\"fields\"",
               "CollectableModel._id",
               "'CarSpawnLevel' is a key the game keeps the player's progress under: the balance would overwrite it"}),
    rules_test::BrokenName);

TEST(ProgressKeys, AreTheGamesOwnKeysExactly) {
    for (const char* key : {"Level", "PreviousLevel", "CarSpawnLevel", "LevelSucceed_1", "LevelSucceed_40"}) {
        EXPECT_TRUE(game::EconomyRules::IsProgressKey(key)) << key;
    }
    // Near misses: the match is case-sensitive and covers the whole key, and LevelSucceed_ needs
    // digits and nothing else after it, so 1 and 40 pass while an empty end, x and 1a do not.
    for (const char* key : {"level", "Coin", "LevelSucceed_", "LevelSucceed_x", "LevelSucceed_1a", "Levels"}) {
        EXPECT_FALSE(game::EconomyRules::IsProgressKey(key)) << key;
    }
}

}  // namespace
}  // namespace economy_rules_test
