/*
 * Checks the road that an extruder builds from box segments laid end to end along a path. The
 * first world step builds it, Regenerate rebuilds it on demand, and OnRegenerated announces each
 * finished build, which the fixture counts in rebuilds. Tests therefore adjust waypoints and
 * settings before stepping, then inspect the segments' transforms, renderers, colliders and
 * layers. Others cover rejected settings, the plan available before the build, and copying a road
 * that is already built.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Instantiate.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/path/Path.h"
#include "engine/path/RoadExtruder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/time/World.h"
#include "support/NearVector.h"

namespace {

using engine::Path;
using engine::PathUnits;
using engine::RoadExtruder;
using engine::SceneObject;

using test_support::ExpectNear;

class RoadExtruderTest : public ::testing::Test {
protected:
    engine::World world;
    Path& path = world.scene().CreateObject("LanePath").AddComponent<Path>();
    // MakeRoad runs during member initialisation and reads path, so path has to be declared above.
    // The waypoints are still empty then; SetUp fills them before a test steps the world.
    RoadExtruder& road = MakeRoad();
    int rebuilds = 0;

    // Each call makes another road whose listener adds to the same counter, so rebuilds is a total
    // over the fixture's road and those a test adds.
    RoadExtruder& MakeRoad() {
        auto& extruder = world.scene().CreateObject("Road").AddComponent<RoadExtruder>();
        extruder.path = path;
        extruder.segmentLength = 2.0f;
        extruder.segmentWidth = 3.0f;
        extruder.segmentHeight = 0.5f;
        extruder.segmentLayer = 7;
        extruder.OnRegenerated.Add([this] { ++rebuilds; });
        return extruder;
    }
    // 20 units of path at a segment length of 2 gives the ten segments that several tests expect.
    void SetUp() override { path.waypoints = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}; }
};

TEST_F(RoadExtruderTest, BuildsBoxSegmentsWithCollidersAlongThePathBeforeTheFirstFrame) {
    EXPECT_TRUE(road.Segments().empty());
    world.Step();
    ASSERT_EQ(road.Segments().size(), 10u);
    EXPECT_EQ(rebuilds, 1);
    for (std::size_t i = 0; i < road.Segments().size(); ++i) {
        SCOPED_TRACE(i);
        const SceneObject& segment = *road.Segments()[i];
        EXPECT_EQ(segment.transform().parent(), &road.transform());
        EXPECT_EQ(segment.layer(), 7);
        // Centred on its stretch, top surface on the path, facing along it.
        ExpectNear(segment.transform().position(), {0, -0.25f, 2.0f * static_cast<float>(i) + 1.0f});
        ExpectNear(segment.transform().forward(), {0, 0, 1});
        // Width, height and length in that order, on the x, y and z axes.
        ExpectNear(segment.transform().lossyScale(), {3, 0.5f, 2});
        const auto* renderer = segment.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh(), engine::PrimitiveMesh::Box);
        EXPECT_EQ(renderer->color(), road.segmentColor);
        const auto* collider = segment.GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->isTrigger());
        // The collider stays a unit cube; the segment's scale stretches it to 3 x 0.5 x 2, so
        // scaling the size as well would count the dimensions twice.
        EXPECT_EQ(collider->size(), glm::vec3(1.0f));
    }
    world.StepFrames(3);
    EXPECT_EQ(rebuilds, 1);  // built once, not every frame
}

TEST_F(RoadExtruderTest, RaysFromAboveLandOnTheRoadSurface) {
    world.Step();
    engine::RaycastHit hit;
    // The mask has only bit 7 set, the layer MakeRoad gives the segments, so a segment left on
    // another layer would be missed.
    const bool found = engine::PhysicsWorld::Of(world).Raycast(engine::Ray({0.5f, 5, 7.3f}, {0, -1, 0}), 20.0f,
                                                               engine::LayerMask{1u << 7}, hit);
    ASSERT_TRUE(found);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-2f);
    ASSERT_TRUE(hit.collider);
    // Segment 3 covers z from 6 to 8, which holds the ray's 7.3.
    EXPECT_EQ(&hit.collider->sceneObject(), road.Segments()[3].Get());
}

TEST_F(RoadExtruderTest, RegenerateFollowsThePathReusesSegmentsAndAnnouncesEachRebuild) {
    world.Step();
    // A copy of the handles, because Regenerate changes the road's own list and the old segments
    // are compared with the new ones.
    const std::vector<engine::Ref<SceneObject>> first = road.Segments();

    path.waypoints.push_back({0, 0, 30});
    road.Regenerate();
    EXPECT_EQ(rebuilds, 2);
    // 30 units now need 15 segments: the first ten must be the same objects as before, and the
    // last is centred at 29.
    ASSERT_EQ(road.Segments().size(), 15u);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(road.Segments()[i], first[i]);
    ExpectNear(road.Segments()[14]->transform().position(), {0, -0.25f, 29}, 0.05f);

    // Shrinking to 8 units leaves four segments, so those from index 4 on are surplus.
    path.waypoints = {{0, 0, 0}, {0, 0, 8}};
    road.Regenerate();
    EXPECT_EQ(rebuilds, 3);
    EXPECT_EQ(road.Segments().size(), 4u);
    // Index 7 is among the surplus. The handle turns false once its object is gone, which is
    // checked after a step.
    const engine::Ref<SceneObject> dropped = first[7];
    world.Step();
    EXPECT_FALSE(dropped);  // extra segments are destroyed
    // Counts the children as well as the list, so a dropped segment still attached to the road
    // would show.
    EXPECT_EQ(road.transform().childCount(), 4);
}

TEST_F(RoadExtruderTest, ListenersSeeTheNewSegmentsWhenTheRebuildIsAnnounced) {
    std::vector<int> layersSeen;
    road.OnRegenerated.Add([this, &layersSeen] {
        for (const auto& segment : road.Segments()) {
            layersSeen.push_back(segment->layer());
            segment->layer(3);  // a listener may move them to another layer, and that sticks
        }
    });
    world.Step();
    // Ten sevens show two things: the layer was already set when the listener ran, and it ran
    // once, since a second call would have appended ten more entries.
    EXPECT_EQ(layersSeen, std::vector<int>(10, 7));
    EXPECT_EQ(road.Segments()[0]->layer(), 3);
}

TEST_F(RoadExtruderTest, SegmentsOfACurvedRoadSpanThePathFromEndToEnd) {
    path.waypoints = {{0, 0, 0}, {4, 0, 8}, {0, 0, 16}, {-4, 0, 24}};
    world.Step();
    const auto& segments = road.Segments();
    ASSERT_GT(segments.size(), 10u);
    // A whole number of segments has to fill the path exactly, so the real stretch is the length
    // divided by the count and may differ from segmentLength.
    const float span = path.Length() / static_cast<float>(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Transform& box = segments[i]->transform();
        // The box centre lies half the 0.5 height below the road surface, so moving up by 0.25
        // along the box's own up axis returns to the path.
        const glm::vec3 topCentre = box.position() + box.up() * 0.25f;
        const glm::vec3 halfLength = box.forward() * (box.lossyScale().z * 0.5f);
        const float start = span * static_cast<float>(i);
        // Each box is a straight chord whose two ends lie on the curve. The end of segment i is
        // the start of segment i + 1, so the road has no gaps along its centre line.
        ExpectNear(topCentre - halfLength, path.EvaluatePosition(start, PathUnits::Distance));
        ExpectNear(topCentre + halfLength, path.EvaluatePosition(start + span, PathUnits::Distance));
    }
}

TEST_F(RoadExtruderTest, BadSettingsAreLoggedAndBuildNothing) {
    engine::ScopedLogCapture log;
    struct Case {
        const char* name;
        void (*spoil)(RoadExtruder&);
    };
    // Each entry spoils one setting of an otherwise valid road. The last would ask for about 20
    // million segments on the 20-unit path.
    const Case cases[] = {
        {"no path", [](RoadExtruder& r) { r.path = nullptr; }},
        {"zero length", [](RoadExtruder& r) { r.segmentLength = 0.0f; }},
        {"negative width", [](RoadExtruder& r) { r.segmentWidth = -1.0f; }},
        {"layer out of range", [](RoadExtruder& r) { r.segmentLayer = 40; }},
        {"segments too short for the path", [](RoadExtruder& r) { r.segmentLength = 1e-6f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& extruder = MakeRoad();
        c.spoil(extruder);
        // Drops what earlier cases logged, so the counts of 0 and 1 below belong to this case
        // alone.
        log.Clear();
        EXPECT_EQ(extruder.PlannedSegmentCount(), 0);  // asking plans nothing and says nothing
        EXPECT_EQ(log.Count(engine::LogKind::Error), 0u);
        extruder.Regenerate();
        EXPECT_TRUE(extruder.Segments().empty());
        EXPECT_EQ(log.Count(engine::LogKind::Error), 1u);
    }
    // The world is never stepped here, so the fixture's own valid road adds no build to the count
    // either.
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(RoadExtruderTest, ThePlanBeforeTheFirstFrameIsWhereTheBuildPutsEachSegment) {
    path.waypoints = {{0, 0, 0}, {3, 0.5f, 6}, {-2, 0, 13}, {1, 0, 20}};
    road.transform().localScale({2, 1, 2});  // the built boxes are sized against their parent's scale
    const int count = road.PlannedSegmentCount();
    std::vector<RoadExtruder::SegmentPlacement> plans;
    // Plans are kept by value before the step, so they cannot pick up anything from the finished
    // build.
    for (int i = 0; i < count; ++i) plans.push_back(road.PlanSegment(i, count));
    world.Step();
    ASSERT_EQ(road.Segments().size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const engine::Transform& box = road.Segments()[static_cast<std::size_t>(i)]->transform();
        const RoadExtruder::SegmentPlacement& plan = plans[static_cast<std::size_t>(i)];
        ExpectNear(box.position(), plan.position);
        ExpectNear(box.forward(), plan.rotation * glm::vec3(0, 0, 1));
        ExpectNear(box.up(), plan.rotation * glm::vec3(0, 1, 0));
        // Planned sizes are world sizes. Under a parent x scale of 2, a segment 3 wide needs a
        // local x scale of 1.5.
        ExpectNear(box.lossyScale(), plan.size);
    }
}

TEST_F(RoadExtruderTest, ACopiedRoadKeepsItsOwnSegmentsInsteadOfBuildingMore) {
    world.Step();
    RoadExtruder& copy = engine::Instantiate(road);
    // Gives the copy the frame in which a new road would build itself; doing so on top of the
    // copied children would leave 20 instead of 10.
    world.Step();
    ASSERT_EQ(copy.Segments().size(), 10u);
    EXPECT_EQ(copy.transform().childCount(), 10);
    EXPECT_EQ(copy.Segments()[0]->transform().parent(), &copy.transform());
    // The path belongs to an object outside the copied road, so both roads share it.
    EXPECT_EQ(copy.path.Get(), &path);
}

}  // namespace
