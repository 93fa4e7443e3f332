#include <gtest/gtest.h>

#include <string>

#include "game/AssetRulesFixture.h"
#include "game/economy/EconomyRules.h"

namespace economy_rules_test {
namespace {

constexpr const char* Counters = "prefabs/counters.json";
constexpr const char* Gold = "data/currencies/gold.json";

// Two currencies and a counter for each.
class EconomyRules : public rules_test::AssetRulesTest {
protected:
    void SetUp() override {
        AssetRulesTest::SetUp();
        Write("sprites/coin.json", R"({ "asset": "Sprite", "fields": { "imagePath": "sprites/coin.png" } })");
        Write("data/currencies/coin.json",
              R"({ "asset": "CollectableModel", "fields": { "_id": "Coin", "_image": "sprites/coin.json" } })");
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
    EXPECT_EQ(Validate(), std::vector<std::string>{}) << Joined(Validate());
}

struct MissingLink {
    const char* field;
    const char* from;
};

class CounterLinks : public EconomyRules, public ::testing::WithParamInterface<MissingLink> {};

TEST_P(CounterLinks, AreRequired) {
    Replace(Counters, GetParam().from, "");
    EXPECT_EQ(Validate(), std::vector<std::string>{At(Counters, R"("component": "CurrencyContainer")", "\"Gold\"") +
                                                   ": Counters/Gold: CurrencyContainer." + GetParam().field +
                                                   ": is required but not set"});
}

INSTANTIATE_TEST_SUITE_P(
    EconomyRules, CounterLinks,
    ::testing::Values(MissingLink{"_text", R"("_text": "#Gold:Text", )"},
                      MissingLink{"_collectable", R"("_collectable": "data/currencies/gold.json", )"},
                      MissingLink{"_currencyImage", R"(, "_currencyImage": "#Gold:Image")"}),
    [](const ::testing::TestParamInfo<MissingLink>& param) { return std::string(param.param.field + 1); });

struct BadId {
    const char* what;
    const char* id;
    const char* message;
};

class CurrencyIds : public EconomyRules, public ::testing::WithParamInterface<BadId> {};

TEST_P(CurrencyIds, AreOneLineAtTheId) {
    Replace(Gold, R"("_id": "Gold")", std::string(R"("_id": ")") + GetParam().id + "\"");
    EXPECT_EQ(Validate(),
              std::vector<std::string>{At(Gold, "\"fields\"") + ": CollectableModel._id: " + GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(
    EconomyRules, CurrencyIds,
    ::testing::Values(
        BadId{"Empty", "", "is required but empty"},
        BadId{"SameAsAnother", "Coin",
              "'Coin' is already the id of data/currencies/coin.json: both currencies would keep their balance under "
              "one key"},
        BadId{"LevelNumber", "Level",
              "'Level' is a key the game keeps the player's progress under: the balance would overwrite it"},
        BadId{"PreviousLevel", "PreviousLevel",
              "'PreviousLevel' is a key the game keeps the player's progress under: the balance would overwrite it"},
        BadId{"WonLevel", "LevelSucceed_12",
              "'LevelSucceed_12' is a key the game keeps the player's progress under: the balance would overwrite it"},
        BadId{"PurchaseLevel", "CarSpawnLevel",
              "'CarSpawnLevel' is a key the game keeps the player's progress under: the balance would overwrite it"}),
    [](const ::testing::TestParamInfo<BadId>& param) { return std::string(param.param.what); });

TEST(ProgressKeys, AreTheGamesOwnKeysExactly) {
    for (const char* key : {"Level", "PreviousLevel", "CarSpawnLevel", "LevelSucceed_1", "LevelSucceed_40"}) {
        EXPECT_TRUE(game::EconomyRules::IsProgressKey(key)) << key;
    }
    for (const char* key : {"level", "Coin", "LevelSucceed_", "LevelSucceed_x", "LevelSucceed_1a", "Levels"}) {
        EXPECT_FALSE(game::EconomyRules::IsProgressKey(key)) << key;
    }
}

}  // namespace
}  // namespace economy_rules_test
