/*
 * Pins the random generator down to exact outputs and checks the limits of its draws. Next yields
 * raw 32-bit outputs; Range and Value turn them into integers below an upper bound or floats that
 * may reach both ends. Because a draw advances the state, the order of calls decides the results,
 * and a copied generator replays the same sequence, which many of the tests rely on. The last test
 * covers the static Random functions, which share one generator, and therefore saves and restores
 * its state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/random/Random.h"
#include "engine/random/RandomGenerator.h"

namespace engine {
namespace {

TEST(RandomGenerator, MatchesThePcg32ReferenceSequence) {
    // The reference implementation's demo output for seed 42 on stream 54.
    RandomGenerator generator(42, 54);
    for (const std::uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
        EXPECT_EQ(generator.Next(), expected);
    }
}

// Pinned from this implementation: any change of algorithm, seeding or draw mapping shows here,
// and with it every seeded level template choice would change.
TEST(RandomGenerator, GoldenSequenceOnTheDefaultStream) {
    RandomGenerator generator(12345);
    for (const std::uint32_t expected : {0x5421840fu, 0xbca9019bu, 0xc8519e77u, 0x9105380bu, 0x257c177cu,
                                         0xe139577eu, 0x90def695u, 0x954b95feu}) {
        EXPECT_EQ(generator.Next(), expected);
    }

    // Draws in this order from one fresh generator.
    RandomGenerator draws(12345);
    // The order of these loops is part of what is pinned: moving or adding a draw would shift the
    // values that follow.
    for (const int expected : {39, 3, 83, 47, 68, 50}) EXPECT_EQ(draws.Range(0, 100), expected);
    for (const float expected : {0.131804302f, 0.166369155f, -0.480217904f, 0.403317064f}) {
        // Compared exactly, so a change in rounding shows up as well as a change in the sequence.
        EXPECT_EQ(draws.Range(-1.0f, 1.0f), expected);
    }
    // The width of this range does not fit in an int, so it also pins how a span beyond INT_MAX is
    // handled.
    for (const int expected : {-725487565, 1466704543, 1726705446}) EXPECT_EQ(draws.Range(INT_MIN, INT_MAX), expected);
    for (const float expected : {0.24305965f, 0.349457592f, 0.1490428f}) EXPECT_EQ(draws.Value(), expected);

    RandomGenerator level(7);  // as a level template draw seeds it
    for (const int expected : {2, 2, 2, 2, 2, 4}) EXPECT_EQ(level.Range(0, 5), expected);
}

TEST(RandomGenerator, IntegerDrawsStayInTheHalfOpenRangeAndCoverIt) {
    struct Case {
        int a;
        int b;
    };
    // The upper bound is excluded: {-1, 0} can give only -1, and {INT_MAX - 2, INT_MAX} only two
    // values. The ranges at both ends of int would expose an overflow in the mapping.
    const Case cases[] = {{0, 1}, {-3, 3}, {0, 10}, {-1, 0}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    for (const Case& c : cases) {
        RandomGenerator generator(99);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int value = generator.Range(c.a, c.b);
            ASSERT_GE(value, c.a) << c.a << ".." << c.b;
            ASSERT_LT(value, c.b) << c.a << ".." << c.b;
            seen.insert(value);
        }
        // With values already held to the range, a count equal to its width means that none was
        // skipped; -3 to 3 has to show 6. The ranges are narrow, so b - a cannot overflow here.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.b - c.a)) << c.a << ".." << c.b;
    }

    // Tested apart, since b - a would overflow an int and 20000 draws could not cover the range.
    RandomGenerator wide(5);
    for (int i = 0; i < 20000; ++i) ASSERT_LT(wide.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomGenerator, IntegerDrawsAreEvenlySpread) {
    RandomGenerator generator(2024);
    std::array<int, 10> counts{};
    // About 10000 per value are expected with a standard deviation near 95, so limits of 500
    // either way are wide. The fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 100000; ++i) ++counts[static_cast<std::size_t>(generator.Range(0, 10))];
    for (const int count : counts) {
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
}

TEST(RandomGenerator, AnEmptyIntegerRangeGivesItsLowerBoundWithoutDrawing) {
    RandomGenerator generator(3);
    // A copy of the untouched state. Equality with it at the end shows that empty and reversed
    // ranges consumed no output, so later draws are not shifted.
    const RandomGenerator before = generator;
    EXPECT_EQ(generator.Range(5, 5), 5);
    EXPECT_EQ(generator.Range(5, 2), 5);
    EXPECT_EQ(generator.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(generator, before);
}

TEST(RandomGenerator, FloatDrawsStayInTheClosedRangeInEitherOrder) {
    struct Case {
        float a;
        float b;
    };
    // Covers a reversed pair, a range of one value, a width of 2e30, and two bounds so close that
    // few floats lie between them, where rounding could easily step outside.
    const Case cases[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {2.5f, 2.5f}, {10.0f, -4.0f}, {-1e30f, 1e30f}, {0.1f, 0.1000001f}};
    for (const Case& c : cases) {
        RandomGenerator generator(11);
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        for (int i = 0; i < 20000; ++i) {
            const float value = generator.Range(c.a, c.b);
            ASSERT_GE(value, low) << c.a << ".." << c.b;
            ASSERT_LE(value, high) << c.a << ".." << c.b;
        }
    }
    RandomGenerator unit(12);
    for (int i = 0; i < 20000; ++i) {
        const float value = unit.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

// Walks a generator to the first output whose top 24 bits equal `top`, and returns the generator
// as it was just before that output.
RandomGenerator JustBefore(std::uint32_t top) {
    RandomGenerator generator(1);
    // A given 24-bit value turns up once in 2^24 outputs on average, so 2^28 tries are 16 times
    // that. The cap keeps the loop finite if the value does not come.
    for (std::uint64_t i = 0; i < (std::uint64_t{1} << 28); ++i) {
        // Copied before the draw, because Next moves the generator past the output being looked
        // for.
        const RandomGenerator before = generator;
        if ((generator.Next() >> 8u) == top) return before;
    }
    // Records a failure without leaving the function, which still has to return a generator; the
    // fatal gtest macros work only in functions returning void.
    ADD_FAILURE() << "no output with top bits " << top;
    return generator;
}

TEST(RandomGenerator, FloatDrawsReachBothEndsExactly) {
    // The top 24 bits decide a float draw: all ones map to exactly 1 and all zeros to exactly 0.
    // Ordinary sampling would rarely meet either.
    const RandomGenerator atTop = JustBefore(0xFFFFFFu);
    const RandomGenerator atBottom = JustBefore(0u);

    RandomGenerator g = atTop;
    EXPECT_EQ(g.Value(), 1.0f);
    // Restored before the next draw, since the previous one used up the special output.
    g = atTop;
    // Exact equality matters: computing a + t * (b - a) in floats can miss b slightly even at t =
    // 1.
    EXPECT_EQ(g.Range(-2.5f, 4.1f), 4.1f);
    g = atTop;
    EXPECT_EQ(g.Range(4.1f, -2.5f), -2.5f);  // t = 1 lands on b, the lower bound here

    g = atBottom;
    EXPECT_EQ(g.Value(), 0.0f);
    g = atBottom;
    EXPECT_EQ(g.Range(-2.5f, 4.1f), -2.5f);
    g = atBottom;
    EXPECT_EQ(g.Range(4.1f, -2.5f), 4.1f);
}

TEST(RandomGenerator, SameSeedRepeatsAndOtherSeedsOrStreamsDiffer) {
    // Takes the generator by value, so reading its first outputs leaves the caller's generator
    // where it was.
    auto firstOutputs = [](RandomGenerator generator) {
        std::vector<std::uint32_t> out;
        for (int i = 0; i < 4; ++i) out.push_back(generator.Next());
        return out;
    };
    EXPECT_EQ(firstOutputs(RandomGenerator(77)), firstOutputs(RandomGenerator(77)));

    RandomGenerator reseeded(77);
    // Moves the state on, so that Seed has something to undo.
    reseeded.Next();
    reseeded.Seed(77);
    EXPECT_EQ(firstOutputs(reseeded), firstOutputs(RandomGenerator(77)));

    // Level numbers are small neighbouring seeds: their sequences must not collide.
    std::set<std::vector<std::uint32_t>> sequences;
    // The set drops duplicates, so a size of 1000 means no two seeds share their first four
    // outputs.
    for (std::uint64_t seed = 0; seed < 1000; ++seed) sequences.insert(firstOutputs(RandomGenerator(seed)));
    EXPECT_EQ(sequences.size(), 1000u);

    // The same seed on two streams must give different sequences.
    EXPECT_NE(firstOutputs(RandomGenerator(77, 1)), firstOutputs(RandomGenerator(77, 2)));
}

TEST(Random, InitStateMakesTheSharedSourceRepeatable) {
    // The generator behind Random is shared by the process. It is put back at the end so that this
    // test does not alter the draws of others.
    const RandomGenerator saved = Random::State();

    Random::InitState(12345);
    RandomGenerator expected(12345);
    // The shared source has to make the same draws, in the same order, as a separate generator
    // with that seed.
    EXPECT_EQ(Random::Range(0, 100), expected.Range(0, 100));
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), expected.Range(-1.0f, 1.0f));
    EXPECT_EQ(Random::value(), expected.Value());

    // A negative seed must be just as repeatable as a positive one.
    Random::InitState(-8);
    const int first = Random::Range(0, 1000000);
    const float second = Random::value();
    Random::InitState(-8);
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(Random::value(), second);

    // State round trip: the sequence resumes where it was saved.
    const RandomGenerator mark = Random::State();
    const int next = Random::Range(0, 1000000);
    Random::State(mark);
    EXPECT_EQ(Random::Range(0, 1000000), next);

    Random::State(saved);
}

}  // namespace
}  // namespace engine
