/*
 * Checks a table of known settings keys: exact lookup, number patterns such as LevelSucceed_{n},
 * and spelling hints for keys that are not found. The tests start from the same three keys, built
 * afresh by GameLike so that one test's additions can't reach another.
 */
#include <gtest/gtest.h>

#include "engine/settings/SettingsKeys.h"

namespace {

engine::SettingsKeys GameLike() {
    engine::SettingsKeys keys;
    keys.Add("Level", 1, "level");
    keys.Add("LevelSucceed_{n}", 0, "won");
    keys.Add("Coin", 0, "coins");
    return keys;
}

TEST(SettingsKeys, ANumberKeyMatchesAnyWholeNumberOnly) {
    const engine::SettingsKeys keys = GameLike();
    for (const char* key : {"LevelSucceed_0", "LevelSucceed_12"}) {
        ASSERT_NE(keys.Find(key), nullptr) << key;
        EXPECT_EQ(keys.Find(key)->pattern, "LevelSucceed_{n}");
    }
    for (const char* key : {"LevelSucceed_", "LevelSucceed_x", "LevelSucceed_-1", "LevelSucceed_{n}", "level", "Coins"}) {
        EXPECT_EQ(keys.Find(key), nullptr) << key;
    }
    EXPECT_EQ(keys.Find("Level")->defaultValue, 1);
}

TEST(SettingsKeys, TheHintWritesANumberKeyWithTheSlipsNumber) {
    const engine::SettingsKeys keys = GameLike();
    // One letter is missing here, yet the hint carries the 7 over into the pattern. A key that
    // resembles none of the three gives an empty hint.
    EXPECT_EQ(keys.Hint("LevelSuceed_7"), "did you mean 'LevelSucceed_7'?");
    EXPECT_EQ(keys.Hint("coin"), "did you mean 'Coin'?");
    EXPECT_EQ(keys.Hint("Tutorial"), "");
}

TEST(SettingsKeys, AddingAKeyAgainKeepsTheFirst) {
    engine::SettingsKeys keys = GameLike();
    keys.Add("Coin", 5, "again");
    EXPECT_EQ(keys.All().size(), 3u);
    EXPECT_EQ(keys.Find("Coin")->defaultValue, 0);
}

}  // namespace
