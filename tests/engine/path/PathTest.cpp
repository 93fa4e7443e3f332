#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/log/ScopedLogCapture.h"
#include "engine/path/Path.h"
#include "engine/time/World.h"
#include "support/NearVector.h"

namespace {

using engine::Path;
using engine::PathUnits;

using test_support::ExpectNear;

class PathTest : public ::testing::Test {
protected:
    engine::World world;

    Path& MakePath(std::vector<glm::vec3> points, bool looped = false) {
        auto& path = world.scene().CreateObject("Path").AddComponent<Path>();
        path.waypoints = std::move(points);
        path.looped = looped;
        return path;
    }
    // A lane-like path that bends twice.
    Path& Curvy(bool looped = false) { return MakePath({{0, 0, 0}, {2, 0, 6}, {-3, 1, 11}, {0, 0, 18}, {5, 0, 20}}, looped); }
};

TEST_F(PathTest, AStraightPathIsEvenlyAddressedInEveryUnit) {
    const Path& path = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_EQ(path.SegmentCount(), 2);
    EXPECT_NEAR(path.Length(), 20.0f, 1e-4f);
    ExpectNear(path.EvaluatePosition(1.0f, PathUnits::PathUnits), {0, 0, 10});
    ExpectNear(path.EvaluatePosition(0.5f, PathUnits::Normalized), {0, 0, 10});
    ExpectNear(path.EvaluatePosition(5.0f, PathUnits::Distance), {0, 0, 5});
    ExpectNear(path.EvaluatePosition(1.5f), {0, 0, 15});
}

TEST_F(PathTest, OrientationFacesAlongThePathWithUpUp) {
    const Path& path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const glm::quat rotation = path.EvaluateOrientation(0.5f, PathUnits::Normalized);
    ExpectNear(rotation * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(rotation * glm::vec3(0, 1, 0), {0, 1, 0});
    ExpectNear(glm::normalize(path.EvaluateTangent(0.5f)), {1, 0, 0});
}

TEST_F(PathTest, TheCurvePassesThroughEveryWaypoint) {
    for (const bool looped : {false, true}) {
        SCOPED_TRACE(looped ? "looped" : "open");
        const Path& path = Curvy(looped);
        for (std::size_t i = 0; i < path.waypoints.size(); ++i) {
            ExpectNear(path.EvaluatePosition(static_cast<float>(i)), path.waypoints[i]);
        }
    }
}

TEST_F(PathTest, UnitConversionsRoundTrip) {
    const Path& path = Curvy();
    const float length = path.Length();
    EXPECT_GT(length, 25.0f);  // longer than the chords' straight line from start to end
    for (const float native : {0.0f, 0.3f, 1.0f, 1.77f, 2.5f, 3.999f, 4.0f}) {
        SCOPED_TRACE(native);
        const float normalized = path.FromNativeUnits(native, PathUnits::Normalized);
        const float distance = path.ConvertUnits(normalized, PathUnits::Normalized, PathUnits::Distance);
        EXPECT_NEAR(distance, normalized * length, 1e-3f);
        EXPECT_NEAR(path.ToNativeUnits(distance, PathUnits::Distance), native, 1e-4f);
        EXPECT_NEAR(path.ToNativeUnits(normalized, PathUnits::Normalized), native, 1e-4f);
        // The same point whatever the units.
        ExpectNear(path.EvaluatePosition(distance, PathUnits::Distance), path.EvaluatePosition(native));
    }
    EXPECT_FLOAT_EQ(path.FromNativeUnits(4.0f, PathUnits::Distance), length);
}

TEST_F(PathTest, DistanceGrowsWithTheArcNotTheNativeUnits) {
    // Segments of very different lengths: the native middle is not the middle of the distance.
    const Path& path = MakePath({{0, 0, 0}, {0, 0, 2}, {0, 0, 20}});
    EXPECT_NEAR(path.FromNativeUnits(1.0f, PathUnits::Distance), 2.0f, 0.05f);
    ExpectNear(path.EvaluatePosition(10.0f, PathUnits::Distance), {0, 0, 10}, 0.05f);
}

TEST_F(PathTest, ClosestPointToThePathsMiddleIsItsMiddle) {
    const Path& path = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    for (const int samples : {1, 4}) {
        SCOPED_TRACE(samples);
        EXPECT_NEAR(path.FindClosestPoint({3, 0, 10}, 0, -1, samples), 1.0f, 1e-3f);
        EXPECT_NEAR(path.FindClosestPoint({-2, 5, 7.5f}, 0, -1, samples), 0.75f, 1e-3f);
        EXPECT_NEAR(path.FindClosestPoint({0, 0, 35}, 0, -1, samples), 2.0f, 1e-4f);  // beyond the end
    }
}

TEST_F(PathTest, ClosestPointOnACurveBeatsEveryDenseSample) {
    const Path& path = Curvy();
    for (const glm::vec3 point : {glm::vec3(4, 0, 3), glm::vec3(-6, 2, 12), glm::vec3(1, 0, 19)}) {
        const float found = path.FindClosestPoint(point, 0, -1, 4);
        const float foundDistance = glm::length(path.EvaluatePosition(found) - point);
        for (int k = 0; k <= 4000; ++k) {
            const float native = 4.0f * static_cast<float>(k) / 4000.0f;
            ASSERT_LE(foundDistance, glm::length(path.EvaluatePosition(native) - point) + 1e-3f) << native;
        }
    }
}

TEST_F(PathTest, ClosestPointSearchStaysNearItsStartSegment) {
    // A U-turn: the far leg is closer, but a search of one segment around 0 cannot reach it.
    const Path& path = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {5, 0, 20}, {5, 0, 10}, {5, 0, 0}});
    const glm::vec3 point(4, 0, 1);
    EXPECT_GT(path.FindClosestPoint(point, 0, -1, 4), 4.5f);
    EXPECT_LT(path.FindClosestPoint(point, 0, 1, 4), 2.0f);
}

TEST_F(PathTest, OpenPathsClampAndLoopedPathsWrap) {
    const Path& open = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_FLOAT_EQ(open.StandardizePosition(-5.0f, PathUnits::Distance), 0.0f);
    EXPECT_FLOAT_EQ(open.StandardizePosition(25.0f, PathUnits::Distance), open.Length());
    EXPECT_FLOAT_EQ(open.StandardizePosition(2.5f, PathUnits::PathUnits), 2.0f);
    EXPECT_FLOAT_EQ(open.StandardizePosition(1.5f, PathUnits::Normalized), 1.0f);

    const Path& loop = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    const float length = loop.Length();
    EXPECT_EQ(loop.SegmentCount(), 4);
    EXPECT_NEAR(loop.StandardizePosition(length + 1.0f, PathUnits::Distance), 1.0f, 1e-3f);
    EXPECT_NEAR(loop.StandardizePosition(-1.0f, PathUnits::Distance), length - 1.0f, 1e-3f);
    EXPECT_NEAR(loop.StandardizePosition(5.5f, PathUnits::PathUnits), 1.5f, 1e-5f);
    EXPECT_NEAR(loop.StandardizePosition(-0.25f, PathUnits::Normalized), 0.75f, 1e-5f);
    ExpectNear(loop.EvaluatePosition(4.0f), {0, 0, 0});  // the loop closes on its first waypoint
    ExpectNear(loop.EvaluatePosition(length, PathUnits::Distance), {0, 0, 0});
}

TEST_F(PathTest, WaypointsAreLocalToThePathsObjectAndChangesAreNoticed) {
    Path& path = MakePath({{0, 0, 0}, {0, 0, 10}});
    path.transform().position({5, 0, 0});
    path.transform().rotation(engine::QuatFromEuler({0, 90, 0}));  // local +z becomes world +x
    ExpectNear(path.EvaluatePosition(1.0f), {15, 0, 0});
    ExpectNear(path.EvaluateOrientation(0.5f) * glm::vec3(0, 0, 1), {1, 0, 0});

    path.transform().position({0, 0, 0});
    ExpectNear(path.EvaluatePosition(1.0f), {10, 0, 0});
    path.waypoints.push_back({0, 0, 30});
    EXPECT_NEAR(path.Length(), 30.0f, 0.5f);
    ExpectNear(path.EvaluatePosition(2.0f), {30, 0, 0});
    path.transform().localScale({2, 2, 2});
    EXPECT_NEAR(path.Length(), 60.0f, 1.0f);  // distances are world distances
}

TEST_F(PathTest, APathWithoutWaypointsIsAPointAndSaysSoOnce) {
    engine::ScopedLogCapture log;
    Path& path = MakePath({});
    path.transform().position({1, 2, 3});
    EXPECT_FLOAT_EQ(path.Length(), 0.0f);
    ExpectNear(path.EvaluatePosition(0.5f, PathUnits::Normalized), {1, 2, 3});
    EXPECT_FLOAT_EQ(path.FindClosestPoint({9, 9, 9}), 0.0f);
    EXPECT_FLOAT_EQ(path.StandardizePosition(4.0f, PathUnits::Distance), 0.0f);
    path.transform().position({0, 0, 0});  // a rebuild does not repeat the message
    ExpectNear(path.EvaluatePosition(0.0f), {0, 0, 0});
    EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);

    path.waypoints = {{4, 0, 0}};  // one waypoint: a point, no segment
    ExpectNear(path.EvaluatePosition(3.0f), {4, 0, 0});
    EXPECT_EQ(path.SegmentCount(), 0);
}

TEST_F(PathTest, RepeatedWaypointsDoNotBreakTheCurve) {
    const Path& path = MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}});
    for (int k = 0; k <= 30; ++k) {
        const glm::vec3 point = path.EvaluatePosition(static_cast<float>(k) / 10.0f);
        ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) << k;
    }
    EXPECT_NEAR(path.Length(), 10.0f, 0.1f);
}

// What a walker reads each step, in one call: exactly the answers of the two calls it stands for, in
// every unit, on open and looped paths, at the ends and past them.
TEST_F(PathTest, APlacementIsThePositionAndTheOrientationAtOnce) {
    for (const bool looped : {false, true}) {
        Path& path = Curvy(looped);
        path.transform().position({1, 2, 3});
        path.transform().rotation(engine::QuatFromEuler({0, 30, 0}));
        for (const PathUnits units : {PathUnits::PathUnits, PathUnits::Normalized, PathUnits::Distance}) {
            const float end = path.MaxPosition(units);
            for (const float position : {-0.5f * end, 0.0f, 0.13f * end, 0.5f * end, 0.99f * end, end, 1.7f * end}) {
                const Path::Placement placement = path.EvaluatePlacement(position, units);
                EXPECT_EQ(placement.position, path.EvaluatePosition(position, units)) << position;
                EXPECT_EQ(placement.rotation, path.EvaluateOrientation(position, units)) << position;
            }
        }
    }
}

// The same bits, so that a sign of zero or a last rounding shows too.
void ExpectSameBits(float actual, float expected, const std::string& where) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected)) << where << ": " << actual << " vs " << expected;
}

void ExpectSamePlacement(const Path::Placement& actual, const Path::Placement& expected, const std::string& where) {
    for (int i = 0; i < 3; ++i) ExpectSameBits(actual.position[i], expected.position[i], where + " position");
    for (int i = 0; i < 4; ++i) ExpectSameBits(actual.rotation[i], expected.rotation[i], where + " rotation");
}

// What a follower does each step, in one call: the standardized position and the placement there are
// exactly what StandardizePosition and EvaluatePlacement give, whatever cursor it holds.
TEST_F(PathTest, AnAdvanceIsTheStandardizedPositionAndThePlacementThere) {
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    for (const bool looped : {false, true}) {
        Path& path = Curvy(looped);
        path.transform().position({1, 2, 3});
        path.transform().rotation(engine::QuatFromEuler({0, 30, 0}));
        for (const PathUnits units : {PathUnits::PathUnits, PathUnits::Normalized, PathUnits::Distance}) {
            const float end = path.MaxPosition(units);
            for (const float position : {-0.5f * end, -0.0f, 0.0f, 0.13f * end, 0.5f * end, 0.99f * end,
                                         std::nextafter(end, 0.0f), end, 1.7f * end, notANumber}) {
                for (const std::uint32_t held : {0u, 7u, 40u, 81u, 1000000u}) {
                    const std::string where = std::string(looped ? "looped" : "open") + " units " +
                                              std::to_string(static_cast<int>(units)) + " at " + std::to_string(position) +
                                              " cursor " + std::to_string(held);
                    const float standardized = path.StandardizePosition(position, units);
                    const Path::Placement expected = path.EvaluatePlacement(standardized, units);
                    float advanced = position;
                    Path::Cursor cursor{held};
                    const Path::Placement placement = path.Advance(advanced, units, cursor);
                    ExpectSameBits(advanced, standardized, where);
                    ExpectSamePlacement(placement, expected, where);
                }
            }
        }
    }
}

// A cursor carried along a walk, forwards, backwards, in jumps, over a repeated waypoint (samples
// of no length between them) and across an edit that shortens the path, never changes an answer.
TEST_F(PathTest, ACursorCarriedAlongAWalkGivesTheAnswersOfAFreshLookUp) {
    Path& path = MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {3, 0, 10}, {0, 1, 16}});
    Path::Cursor cursor;
    const auto step = [&](float position, const std::string& where) {
        float advanced = position;
        const Path::Placement placement = path.Advance(advanced, PathUnits::Distance, cursor);
        const float standardized = path.StandardizePosition(position, PathUnits::Distance);
        ExpectSameBits(advanced, standardized, where);
        ExpectSamePlacement(placement, path.EvaluatePlacement(standardized, PathUnits::Distance), where);
    };
    const float length = path.Length();
    for (float at = -0.5f; at < length + 0.5f; at += 0.0625f) step(at, "forwards " + std::to_string(at));
    for (float at = length + 0.5f; at > -0.5f; at -= 0.375f) step(at, "backwards " + std::to_string(at));
    for (const float at : {5.0f, 5.0f, length, 0.0f, 0.5f * length, 0.1f, length - 0.01f}) step(at, "jump " + std::to_string(at));
    path.waypoints = {{0, 0, 0}, {0, 0, 2}};
    for (const float at : {length - 0.01f, 1.9f, 1.0f}) step(at, "shortened " + std::to_string(at));
}

// A follower's path edited in place, same number of waypoints, is seen at its next advance.
TEST_F(PathTest, AWaypointMovedInPlaceIsSeenAtTheNextAdvance) {
    Path& path = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    Path::Cursor cursor;
    float along = 15.0f;
    ExpectNear(path.Advance(along, PathUnits::Distance, cursor).position, {0, 0, 15});
    path.waypoints[2] = {0, 0, 40};
    along = 30.0f;
    const Path::Placement placement = path.Advance(along, PathUnits::Distance, cursor);
    EXPECT_EQ(along, 30.0f);  // within the longer path now, not clamped to the old end
    ExpectNear(placement.position, {0, 0, 30}, 0.05f);
    EXPECT_NEAR(path.Length(), 40.0f, 0.05f);
}

// Walkers on one path ask for orientations in any order, the same one many times on a straight
// stretch: each answer is the one a path that was never asked before gives.
TEST_F(PathTest, AnOrientationDoesNotDependOnWhatWasAskedBefore) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 10, 20}, {6, 10, 26}};
    const Path& asked = MakePath(points);
    for (const float position : {0.2f, 0.7f, 0.7f, 1.5f, 2.5f, 0.2f, 3.0f, 2.99f, 1.0f, 3.5f, 3.5f, 0.0f, 4.0f}) {
        const Path& fresh = MakePath(points);
        const glm::quat expected = fresh.EvaluateOrientation(position);
        EXPECT_EQ(asked.EvaluateOrientation(position), expected) << position;
        EXPECT_EQ(asked.EvaluatePlacement(position).rotation, expected) << position;
    }
}

// The path's placement is looked at again only when its transform may have moved: a move of an
// object above it, after the path was read, is seen as well as a move of its own.
TEST_F(PathTest, AMoveOfAnObjectAboveThePathIsNoticed) {
    engine::SceneObject& lane = world.scene().CreateObject("Lane");
    Path& path = MakePath({{0, 0, 0}, {0, 0, 10}});
    path.transform().SetParent(&lane.transform(), false);
    ExpectNear(path.EvaluatePosition(1.0f), {0, 0, 10});
    ExpectNear(path.EvaluatePosition(1.0f), {0, 0, 10});  // read again while nothing moved

    lane.transform().position({4, 0, 0});
    ExpectNear(path.EvaluatePosition(1.0f), {4, 0, 10});
    lane.transform().position({4, 0, 0});  // the same place again
    ExpectNear(path.EvaluatePlacement(0.0f).position, {4, 0, 0});
    path.transform().SetParent(nullptr, false);
    ExpectNear(path.EvaluatePosition(1.0f), {0, 0, 10});
}

}  // namespace
