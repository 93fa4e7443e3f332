/*
 * Checks the suggestions offered for a mistyped name: which known names count as close, and how
 * they are worded as a hint. A name with no close match gives an empty list and an empty hint.
 */
#include <gtest/gtest.h>

#include "engine/core/ClosestNames.h"

namespace {

using engine::ClosestNames;

TEST(ClosestNames, ASlipFindsTheNamesMeantNearestFirst) {
    // Some names begin with another one, such as colorOver with color, so a single match shows
    // that a shared beginning is not enough to count as close.
    const std::vector<std::string> fields{"color", "size", "offset", "colorOver", "Level", "LevelSucceed_3"};
    struct Case {
        const char* name;
        std::vector<std::string> found;
    };
    for (const Case& c : {
             Case{"colour", {"color"}},         // one letter more
             Case{"level", {"Level"}},          // case only
             Case{"sizr", {"size"}},            // one letter changed
             Case{"ofsfet", {"offset"}},        // two neighbours swapped
             Case{"LevelSuceed_3", {"LevelSucceed_3"}},
             Case{"speed", {}},                 // nothing close: no guess
             Case{"color", {}},                 // a known name is no slip
         }) {
        EXPECT_EQ(ClosestNames::Find(c.name, fields), c.found) << c.name;
    }
}

TEST(ClosestNames, TheHintNamesOneOrTwoCandidates) {
    EXPECT_EQ(ClosestNames::Hint("colour", {"color", "size"}), "did you mean 'color'?");
    // One letter changed and one letter added are both close enough, while size is left out.
    EXPECT_EQ(ClosestNames::Hint("cell", {"call", "cells", "size"}), "did you mean 'call' or 'cells'?");
    EXPECT_EQ(ClosestNames::Hint("zzz", {"color"}), "");
}

}  // namespace
