/*
 * Checks how a level's template is chosen from an ordered list and a secondary list, first by
 * calling the choice function directly and then through a controller and a data-asset adjustor
 * that use stored progress. The direct tests build their lists with Templates and mostly go
 * through Pick, whose callback reveals which secondary index was reported. They start that index
 * at -1, so an unchanged -1 means nothing was reported. The tests on stored progress use the
 * world's settings, where "Level" and "PreviousLevel" carry the progress from one level to the
 * next.
 */
#include "LevelFixture.h"

#include "game/level/LevelPick.h"
#include "game/level/ScriptableLevelAdjustor.h"

namespace level_test {
namespace {

using game::LevelBehaviour;
using game::LevelPick;

class LevelProgression : public LevelFixture {
protected:
    // The order of the names becomes the order of the indices, so a test can compare a reported
    // index with a position in its own name list.
    std::vector<engine::Ref<LevelBehaviour>> Templates(std::initializer_list<const char*> names) {
        std::vector<engine::Ref<LevelBehaviour>> made;
        for (const char* name : names) made.emplace_back(&MakeTemplate(name));
        return made;
    }

    // Writes through accepted only when the choice function runs the callback, so a caller's
    // starting value survives a choice that reports no index.
    static LevelBehaviour* Pick(const std::vector<engine::Ref<LevelBehaviour>>& ordered,
                                const std::vector<engine::Ref<LevelBehaviour>>& secondary, int level, int previous,
                                int* accepted = nullptr) {
        return LevelPick::Choose<LevelBehaviour>(ordered, secondary, level, previous, [&](int index) {
            if (accepted) *accepted = index;
        });
    }
};

TEST_F(LevelProgression, OrderedLevelsArePlayedInOrderWithoutTouchingThePlayedIndex) {
    const auto ordered = Templates({"A", "B", "C"});
    const auto secondary = Templates({"X", "Y"});
    for (int level = 1; level <= 3; ++level) {
        int accepted = -1;
        // Levels count from 1 and list positions from 0: level 1 must give ordered[0] and level 3
        // ordered[2].
        EXPECT_EQ(Pick(ordered, secondary, level, 0, &accepted), ordered[level - 1].Get());
        EXPECT_EQ(accepted, -1);
    }
}

TEST_F(LevelProgression, TheFirstLevelAfterTheOrderedOnesAvoidsTheLastOrderedTemplate) {
    const auto ordered = Templates({"A", "B"});
    auto secondary = Templates({"P", "Q"});
    secondary.push_back(ordered.back());  // B stands in both lists
    // Longer ordered lists move the first level after them, and so the seed; B is never chosen.
    for (int shift = 0; shift < 20; ++shift) {
        std::vector<engine::Ref<LevelBehaviour>> orderedLonger = ordered;
        // Inserting at the front keeps B last. With shift 3 the list is A, A, A, A, B and the
        // level tried is 6, the first one past its end.
        for (int i = 0; i < shift; ++i) orderedLonger.insert(orderedLonger.begin(), ordered.front());
        const int level = static_cast<int>(orderedLonger.size()) + 1;
        // The previous index passed is 0, which excludes nothing, so B can only be avoided because
        // it ends the ordered list.
        EXPECT_NE(Pick(orderedLonger, secondary, level, 0), ordered.back().Get()) << "level " << level;
    }
    // With a single secondary template that template is used, whatever it is.
    const std::vector<engine::Ref<LevelBehaviour>> onlyLast{ordered.back()};
    int accepted = -1;
    EXPECT_EQ(Pick(ordered, onlyLast, 3, 0, &accepted), ordered.back().Get());
    EXPECT_EQ(accepted, 0);
}

TEST_F(LevelProgression, LaterLevelsAvoidTheStoredPreviousTemplate) {
    const auto ordered = Templates({"A"});
    const auto secondary = Templates({"X", "Y", "Z"});
    // Starts at 3 because level 2 is the first after the single ordered one, where the template to
    // avoid is the last ordered one instead of the stored index.
    for (int level = 3; level < 200; ++level) {
        int accepted = -1;
        LevelBehaviour* chosen = Pick(ordered, secondary, level, 2, &accepted);
        EXPECT_NE(chosen, secondary[2].Get()) << "level " << level;
        // Needs an index to have been reported at each level: a leftover -1 would turn into a huge
        // subscript here.
        EXPECT_EQ(chosen, secondary[static_cast<std::size_t>(accepted)].Get());
    }
}

TEST_F(LevelProgression, APreviousIndexOfZeroExcludesNothing) {
    const auto ordered = Templates({"A"});
    const auto secondary = Templates({"X", "Y"});
    bool sawFirst = false;
    // Which level draws index 0 is not fixed by the test, so it gathers the result over levels 3
    // to 59 and needs a single hit.
    for (int level = 3; level < 60; ++level) sawFirst |= Pick(ordered, secondary, level, 0) == secondary[0].Get();
    EXPECT_TRUE(sawFirst);
}

TEST_F(LevelProgression, AnOutOfRangePreviousIndexAcceptsTheFirstDrawWithoutRecordingIt) {
    const auto ordered = Templates({"A"});
    const auto secondary = Templates({"X", "Y"});
    int accepted = -1;
    // Index 7 does not exist in a list of two. A template must still come back, but the callback
    // must not run.
    LevelBehaviour* chosen = Pick(ordered, secondary, 5, 7, &accepted);
    EXPECT_NE(chosen, nullptr);
    EXPECT_EQ(accepted, -1);
}

TEST_F(LevelProgression, TheSameLevelAndPreviousIndexAlwaysGiveTheSameTemplate) {
    const auto ordered = Templates({"A"});
    const auto secondary = Templates({"V", "W", "X", "Y", "Z"});
    for (int level = 2; level < 30; ++level) {
        // Equal inputs must give equal results, so the draw may not keep state from one call to
        // the next. With five templates, 28 levels in a row would hardly match by luck.
        EXPECT_EQ(Pick(ordered, secondary, level, 1), Pick(ordered, secondary, level, 1));
    }
}

TEST_F(LevelProgression, ARepeatedTemplateRecordsItsFirstOccurrence) {
    const auto ordered = Templates({"A"});
    const auto unique = Templates({"X"});
    // All three slots hold the same template, so whichever slot is drawn, the index reported must
    // be 0, that of the first equal entry.
    const std::vector<engine::Ref<LevelBehaviour>> secondary{unique[0], unique[0], unique[0]};
    int accepted = -1;
    EXPECT_EQ(Pick(ordered, secondary, 4, 0, &accepted), unique[0].Get());
    EXPECT_EQ(accepted, 0);
}

TEST_F(LevelProgression, LevelUpStoresThePlayedSecondaryIndex) {
    LevelBehaviour& a = MakeTemplate("A");
    LevelBehaviour& x = MakeTemplate("X");
    LevelBehaviour& y = MakeTemplate("Y");
    LevelBehaviour& z = MakeTemplate("Z");
    auto& controller = MakeController({&a}, {&x, &y, &z});
    // Level 4 lies past the single ordered entry, so the level comes from X, Y or Z.
    world.Settings().SetInt("Level", 4);
    world.Step();
    LevelBehaviour* level = controller.CurrentLevel();
    ASSERT_NE(level, nullptr);
    const std::vector<std::string> names{"X", "Y", "Z"};
    // The level in play is a clone, so it is matched to its template by name instead of by
    // address. An unknown name would give 3, one past the last index.
    const int index = static_cast<int>(std::find(names.begin(), names.end(), level->name()) - names.begin());
    level->FinishGame(true);
    EXPECT_EQ(StoredLevel(), 5);
    EXPECT_EQ(StoredPrevious(), index);
}

TEST_F(LevelProgression, AfterAnOrderedWinThePreviousIndexStoredIsZero) {
    auto& controller = MakeController({&MakeTemplate("A"), &MakeTemplate("B")}, {&MakeTemplate("X")});
    // Starting from a stale 3 gives the check its force: the 0 read at the end must have been
    // written since.
    world.Settings().SetInt("PreviousLevel", 3);
    world.Step();
    controller.CurrentLevel()->FinishGame(true);
    EXPECT_EQ(StoredPrevious(), 0);
}

// A level described by data instead of a template.
class LevelData final : public engine::DataAsset {};

TEST_F(LevelProgression, TheDataFormHandsOutTheChosenAssetAndStoresTheIndexAtDrawTime) {
    std::vector<std::unique_ptr<LevelData>> assets;
    // The vector owns the assets and the adjustor gets raw pointers to them, so the vector is
    // declared first and is destroyed last.
    for (int i = 0; i < 3; ++i) assets.push_back(std::make_unique<LevelData>());
    game::ScriptableLevelAdjustor<LevelData> adjustor;
    adjustor._levelsOrdered = {assets[0].get()};
    adjustor._secondaryLevels = {assets[1].get(), assets[2].get()};
    int disposed = 0;
    game::LevelAdjustor::LevelDisposed.Add([&] { ++disposed; });

    EXPECT_EQ(adjustor.CreateLevel(), assets[0].get());
    // An ordered level leaves no trace in the settings, not even a 0.
    EXPECT_FALSE(world.Settings().HasKey("PreviousLevel"));
    world.Settings().SetInt("Level", 3);
    LevelData* drawn = adjustor.CreateLevel();
    ASSERT_TRUE(drawn == assets[1].get() || drawn == assets[2].get());
    // No level has been finished here, so CreateLevel itself must have stored the index. assets[1]
    // stands at secondary index 0 and assets[2] at 1.
    EXPECT_EQ(StoredPrevious(), drawn == assets[1].get() ? 0 : 1);
    adjustor.DisposeLevel();
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(adjustor.CurrentLevel(), drawn);  // the data form keeps its current level
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

TEST_F(LevelProgression, HandEditedProgressOutsideItsRangeStillBuildsALevel) {
    const auto ordered = Templates({"A", "B"});
    const auto secondary = Templates({"X", "Y"});
    // Numbers below 1 are treated as level 1: both 0 and -4 give ordered[0].
    EXPECT_EQ(LevelPick::Choose<LevelBehaviour>(ordered, secondary, 0, 0, [](int) {}), ordered[0].Get());
    EXPECT_EQ(LevelPick::Choose<LevelBehaviour>(ordered, secondary, -4, 0, [](int) {}), ordered[0].Get());
    // A negative previous index excludes nothing rather than reading outside the list.
    int accepted = -1;
    // Level 7 is past both ordered levels and the one right after them, so the previous index
    // counts. As with an index that is too large, a template comes back and none is reported.
    EXPECT_NE(LevelPick::Choose<LevelBehaviour>(ordered, secondary, 7, -1, [&](int i) { accepted = i; }), nullptr);
    EXPECT_EQ(accepted, -1);
}

}  // namespace
}  // namespace level_test
