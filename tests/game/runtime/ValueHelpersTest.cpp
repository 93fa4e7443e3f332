/*
 * Checks small helpers for numbers, vectors, lists, colours, transforms and field lists. Results
 * that depend on chance are made repeatable by seeding the engine's generator, or are predicted by
 * drawing from a copy of its state. The remaining tests compare fixed inputs with exact or nearly
 * exact results, with most of the weight on bounds, rounding and empty input.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "engine/time/World.h"
#include "game/runtime/ColorExtensions.h"
#include "game/runtime/FieldPickerAttribute.h"
#include "game/runtime/FloatExtensions.h"
#include "game/runtime/ListExtensions.h"
#include "game/runtime/TransformExtensions.h"
#include "game/runtime/VectorExtensions.h"

namespace {

using game::FloatExtensions;
using game::ListExtensions;
using game::VectorExtensions;

TEST(ValueHelpers, IsBetweenExcludesBothBounds) {
    EXPECT_FALSE(VectorExtensions::IsBetween(5.0f, {5.0f, 10.0f}));
    EXPECT_TRUE(VectorExtensions::IsBetween(7.0f, {5.0f, 10.0f}));
    EXPECT_FALSE(VectorExtensions::IsBetween(10.0f, {5.0f, 10.0f}));
}

TEST(ValueHelpers, AnIntegerRangeIncludesItsUpperBound) {
    // A fixed seed makes the run repeatable; 500 draws from three values leave practically no
    // chance of missing one.
    engine::Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(VectorExtensions::Random(glm::ivec2{2, 4}));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST(ValueHelpers, AFloatRangeStaysWithinItsBounds) {
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        const float drawn = VectorExtensions::Random(glm::vec2{-1.0f, 1.0f});
        EXPECT_GE(drawn, -1.0f);
        EXPECT_LE(drawn, 1.0f);
    }
}

TEST(ValueHelpers, IntegerDiceIsTrueExactlyForDrawsBelowTheValue) {
    engine::Random::InitState(11);
    std::set<int> trueDraws;
    std::set<int> falseDraws;
    for (int i = 0; i < 300; ++i) {
        // A copy of the shared generator's state: drawing from it foretells the next draw of Dice
        // without using it up. It must be taken before Dice is called.
        engine::RandomGenerator next = engine::Random::State();
        const int draw = next.Range(0, 10);
        (FloatExtensions::Dice(3, 0, 10) ? trueDraws : falseDraws).insert(draw);
    }
    // The value itself does not pass: with 3, the draws 0, 1 and 2 are true and 3 is already
    // false.
    EXPECT_EQ(trueDraws, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(falseDraws, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
}

TEST(ValueHelpers, FloatDiceComparesOneDrawWithTheValue) {
    engine::Random::InitState(3);
    for (int i = 0; i < 100; ++i) {
        engine::RandomGenerator next = engine::Random::State();
        const float draw = next.Range(0.0f, 1.0f);
        // Would drift apart if Dice used more than one draw per call, since the copy is taken anew
        // each round.
        EXPECT_EQ(FloatExtensions::Dice(0.4f), draw < 0.4f);
    }
    // No draw from 0 to 1 lies below 0, so a threshold at the lower bound can never succeed.
    EXPECT_FALSE(FloatExtensions::Dice(0.0f, 0.0f, 1.0f));
}

TEST(ValueHelpers, ATestThatNothingPassesEndsAfterExactlyOneHundredDraws) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6, 7};
    int tests = 0;
    // The comma expression counts the call and then rejects the element, so the search has to run
    // into its limit.
    const int picked = ListExtensions::GetRandomElement<int>(list, [&](const int&) { return ++tests, false; }, 42);
    EXPECT_EQ(tests, 100);
    // Seeded with the same 42, it repeats the draws of the search. The upper bound 7 is the list
    // size and is itself excluded.
    engine::RandomGenerator replay(42u);
    int hundredth = 0;
    for (int i = 0; i < 100; ++i) hundredth = list[static_cast<std::size_t>(replay.Range(0, 7))];
    // When the limit is reached, the element drawn last is returned although it failed the test,
    // so a caller cannot assume that the result passes.
    EXPECT_EQ(picked, hundredth);

    tests = 0;
    engine::Random::InitState(5);
    // Without a seed the shared generator supplies the draws, and the same limit applies.
    ListExtensions::GetRandomElement<int>(list, [&](const int&) { return ++tests, false; });
    EXPECT_EQ(tests, 100);
}

TEST(ValueHelpers, ATestStopsAtTheFirstElementThatPasses) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6};
    engine::RandomGenerator generator(9u);
    for (int i = 0; i < 20; ++i) {
        // Two of the six elements pass. Missing them a hundred times in a row has a chance of
        // (2/3)^100, so the fallback plays no part here.
        EXPECT_EQ(ListExtensions::GetRandomElement<int>(list, [](const int& v) { return v % 3 == 0; }, generator) % 3,
                  0);
    }
}

TEST(ValueHelpers, TheSameSeedPicksTheSameElement) {
    const std::vector<std::string> list{"a", "b", "c", "d", "e"};
    for (int seed = 0; seed < 20; ++seed) {
        // Two separate calls agree because the seed alone determines the pick, whatever was drawn
        // before.
        EXPECT_EQ(ListExtensions::GetRandomElement(list, seed), ListExtensions::GetRandomElement(list, seed));
    }
}

TEST(ValueHelpers, AnEmptyListIsAnInvalidArgument) {
    const std::vector<int> empty;
    EXPECT_THROW(ListExtensions::GetRandomElement(empty), std::invalid_argument);
    EXPECT_THROW(ListExtensions::GetRandomElement(empty, 3), std::invalid_argument);
    // The empty list is refused even with a test that would accept anything; there is no element
    // to fall back on.
    EXPECT_THROW(ListExtensions::GetRandomElement<int>(empty, [](const int&) { return true; }, 3),
                 std::invalid_argument);
}

TEST(ValueHelpers, ShuffleKeepsTheElementsAndDrawsNothingForShortLists) {
    // A copy of the list helpers' own generator, compared later to show that short lists use up no
    // draws.
    const engine::RandomGenerator before = ListExtensions::rng();
    std::vector<int> none;
    std::vector<int> one{4};
    ListExtensions::Shuffle(none);
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
    EXPECT_EQ(ListExtensions::rng(), before);
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ListExtensions::Shuffle(many);
    // Multisets ignore order, so this proves that nothing is lost or duplicated without relying on
    // a particular permutation.
    EXPECT_EQ(std::multiset<int>(many.begin(), many.end()), (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ValueHelpers, InvokeVisitsEachElementInOrder) {
    std::vector<int> list{1, 2, 3};
    std::vector<int> seen;
    ListExtensions::Invoke(list, [&](int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, list);
}

struct LengthCase {
    float cm;
    const char* text;
};

TEST(ValueHelpers, CentimetresReadAsWholeFeetAndInches) {
    const LengthCase cases[] = {{180.0f, "5'10"}, {100.0f, "3'3"}, {30.48f, "0'11"}};
    // The text drops the fraction of an inch instead of rounding it: 180 cm comes to 5 feet and
    // 10.848 inches and reads 5'10.
    for (const LengthCase& length : cases) {
        EXPECT_EQ(FloatExtensions::CentimeterToFeetStringified(length.cm), length.text) << length.cm;
    }
    const auto [feet, inches] = FloatExtensions::CentimeterToFeet(180.0f);
    EXPECT_EQ(feet, 5);
    EXPECT_NEAR(inches, 10.848f, 1e-3f);
    EXPECT_NEAR(FloatExtensions::CentimeterToInch(100.0f), 39.370078f, 1e-4f);
}

TEST(ValueHelpers, KilogramsReadAsWholePounds) {
    // At 2.2046 pounds per kilogram, 70 kg is 154.322 pounds, and the text leaves out the
    // fraction.
    EXPECT_EQ(FloatExtensions::KilogramToLbStringified(70.0f), "154");
    EXPECT_NEAR(FloatExtensions::KilogramToLb(10.0f), 22.046f, 1e-4f);
}

struct AngleCase {
    float from;
    float to;
    float difference;
};

TEST(ValueHelpers, AngleDifferenceIsSignedFromMinus180UpTo180) {
    // The difference is wrapped by whole turns: 10 - 350 = -340 becomes 20, and -600 becomes 120
    // after two turns. Exactly half a turn comes out as -180, so 180 itself is not a result.
    const AngleCase cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, -180}, {0, -600, 120}, {90, 90, 0}};
    for (const AngleCase& angle : cases) {
        EXPECT_FLOAT_EQ(FloatExtensions::AngleDifference(angle.from, angle.to), angle.difference)
            << angle.from << " -> " << angle.to;
    }
}

TEST(ValueHelpers, TangentTakesTheLongerCrossProduct) {
    const glm::vec3 v{0, 0, 2};
    // The first axis is parallel to v and its cross product is zero, so the second one has to be
    // chosen.
    EXPECT_EQ(VectorExtensions::Tangent(v, {0, 0, 1}, {0, 1, 0}), glm::cross(v, glm::vec3{0, 1, 0}));
    // Here the products have lengths 6 and 2, so the first axis wins.
    EXPECT_EQ(VectorExtensions::Tangent(v, {3, 0, 0}, {0, 1, 0}), glm::cross(v, glm::vec3{3, 0, 0}));
}

TEST(ValueHelpers, RandomPointsStayInTheirBoxes) {
    engine::Random::InitState(1);
    for (int i = 0; i < 50; ++i) {
        // The box is given by two opposite corners, so x runs from 0 to 1, y from 1 to 2 and z
        // from 2 to 3.
        const glm::vec3 point = VectorExtensions::GetRandomPoint(game::Bounds{{0, 1, 2}, {1, 2, 3}});
        EXPECT_TRUE(point.x >= 0 && point.x <= 1 && point.y >= 1 && point.y <= 2 && point.z >= 2 && point.z <= 3);
        const glm::vec3 flat = VectorExtensions::GetRandomPoint(glm::vec3{2, 2, 2}, 5.0f);
        // The height is taken over unchanged from the second argument instead of being drawn,
        // which is why an exact comparison works.
        EXPECT_EQ(flat.y, 5.0f);
        EXPECT_LE(std::abs(flat.x), 2.0f);
    }
    // Multiplies component by component: 2 * 0.5 = 1 and 3 * 2 = 6.
    EXPECT_EQ(VectorExtensions::Multiply(glm::ivec2{2, 3}, glm::vec2{0.5f, 2.0f}), (glm::vec2{1.0f, 6.0f}));
}

TEST(ValueHelpers, AlphaReplacesOnlyTheAlpha) {
    const engine::Color faded = game::ColorExtensions::Alpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.25f);
    EXPECT_EQ(faded, (engine::Color{0.1f, 0.2f, 0.3f, 0.25f}));
}

class Marker final : public engine::Behaviour {};

TEST(ValueHelpers, FirstDegreeChildrenIgnoreTheNodeAndGrandchildren) {
    engine::World world;
    engine::SceneObject& root = world.scene().CreateObject("root");
    // The markers on the root and on the grandchild are decoys: a search that included the node or
    // went deeper than one level would find one of them.
    root.AddComponent<Marker>();
    engine::SceneObject& child = world.scene().CreateObject("child");
    child.transform().SetParent(&root.transform());
    engine::SceneObject& grandchild = world.scene().CreateObject("grandchild");
    grandchild.transform().SetParent(&child.transform());
    grandchild.AddComponent<Marker>();
    Marker* found = nullptr;
    EXPECT_FALSE(game::TransformExtensions::GetComponentInFirstDegreeChildren(root.transform(), found));
    // A failed search leaves the pointer null, so it can be tested as well as the return value.
    EXPECT_EQ(found, nullptr);
    engine::SceneObject& second = world.scene().CreateObject("second");
    second.transform().SetParent(&root.transform());
    Marker& own = second.AddComponent<Marker>();
    EXPECT_TRUE(game::TransformExtensions::GetComponentInFirstDegreeChildren(root.transform(), found));
    EXPECT_EQ(found, &own);
    // The two direct children are counted and the grandchild is not.
    EXPECT_EQ(game::TransformExtensions::GetChildren(root.transform()).size(), 2u);
}

struct Picked {
    int speed = 0;
    std::string label;
    float weight = 0;
    // The order of this description, not a name order, decides the indices that the picker hands
    // out.
    ENGINE_INLINE_FIELDS(self, fields) { fields("speed", self.speed)("label", self.label)("weight", self.weight); }
};

TEST(ValueHelpers, AFieldPickerOffersTheDescribedFieldsInOrder) {
    const auto picker = game::FieldPickerAttribute::Of<Picked>();
    EXPECT_EQ(picker.Fields, (std::vector<std::string>{"speed", "label", "weight"}));
    EXPECT_EQ(picker.GetIndex("weight"), 2);
    EXPECT_EQ(picker.GetIndex(""), 0);
    // Matching respects letter case, and an unknown name falls back to 0. That is also the index
    // of "speed", so 0 alone does not tell whether the name was found.
    EXPECT_EQ(picker.GetIndex("Weight"), 0);
}

}  // namespace
