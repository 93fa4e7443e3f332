#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/ContactKeySet.h"

namespace {

std::uint64_t KeyOf(int a, int b) { return (std::uint64_t{static_cast<std::uint32_t>(a)} << 32) | static_cast<std::uint32_t>(b); }

// A clear must leave no key behind, whether it empties a few slots of a large table or sweeps it,
// and whether the table grew on the way.
TEST(ContactKeySet, AClearedSetHoldsNoKeyHoweverFullItWas) {
    for (const int keys : {1, 3, 200, 256, 257, 5000}) {
        SCOPED_TRACE(keys);
        engine::ContactKeySet set(256);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < keys; ++i) EXPECT_TRUE(set.Insert(KeyOf(i + 1, i + 2 + round)));
            EXPECT_EQ(set.size(), static_cast<std::size_t>(keys));
            set.Clear();
            EXPECT_EQ(set.size(), 0u);
            for (int i = 0; i < keys; ++i) ASSERT_FALSE(set.Contains(KeyOf(i + 1, i + 2 + round))) << i;
        }
    }
}

TEST(ContactKeySet, AKeyIsInsertedOnceAndFoundUntilCleared) {
    engine::ContactKeySet set(4);
    EXPECT_TRUE(set.Insert(KeyOf(1, 2)));
    EXPECT_FALSE(set.Insert(KeyOf(1, 2)));
    EXPECT_TRUE(set.Contains(KeyOf(1, 2)));
    EXPECT_FALSE(set.Contains(KeyOf(2, 1)));
    // Growing keeps every key it held.
    std::vector<std::uint64_t> more;
    for (int i = 3; i < 100; ++i) more.push_back(KeyOf(1, i));
    for (const std::uint64_t key : more) EXPECT_TRUE(set.Insert(key));
    EXPECT_TRUE(set.Contains(KeyOf(1, 2)));
    for (const std::uint64_t key : more) EXPECT_TRUE(set.Contains(key));
    set.Clear();
    EXPECT_FALSE(set.Contains(KeyOf(1, 2)));
    EXPECT_TRUE(set.Insert(KeyOf(1, 2)));
}

}  // namespace
