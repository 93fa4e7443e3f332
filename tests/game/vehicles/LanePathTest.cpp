/*
 * Checks which path a lane cell or spawn point leads to, what a vehicle dropped on a lane does
 * with it, and which layer the road's segments end up on. The tests change the path maps or
 * waypoints of the ready-made board directly, then drop a vehicle or rebuild the road and look at
 * the result.
 */
#include <gtest/gtest.h>

#include "game/board/VehicleBoardFixture.h"

namespace board_test {
namespace {

class LanePathTest : public VehicleBoardFixture {
protected:
    bool RoadOnGameGrid(const Lane& lane) const {
        // Without this a road with no segments would pass, as the loop would find nothing wrong.
        if (lane.road->Segments().empty()) return false;
        for (const auto& segment : lane.road->Segments()) {
            if (!segment || segment->layer() != GameGridLayer) return false;
        }
        return true;
    }
};

TEST_F(LanePathTest, ALaneEntryCellHasItsPathAndAnyOtherCellNone) {
    EXPECT_EQ(paths->GetPath(lanes[0].cell), lanes[0].path);
    EXPECT_EQ(paths->GetPath(lanes[1].cell), lanes[1].path);
    EXPECT_EQ(paths->GetPath(&Cell(0, 0)), nullptr);
    // The cast picks the overload for cells; a bare nullptr would fit the one for transforms just
    // as well.
    EXPECT_EQ(paths->GetPath(static_cast<const game::GridBox*>(nullptr)), nullptr);
}

TEST_F(LanePathTest, TwoLanesMayShareAPathAndSpawnPointsAreMappedTheSameWay) {
    // Replaces lane 1's own path, so both lane cells now lead to the path of lane 0.
    paths->_linePaths[engine::Ref<game::GridBox>(lanes[1].cell)] = lanes[0].path;
    EXPECT_EQ(paths->GetPath(lanes[1].cell), lanes[0].path);

    engine::Transform& north = world.scene().CreateObject("SpawnNorth").transform();
    engine::Transform& south = world.scene().CreateObject("SpawnSouth").transform();
    engine::Transform& unused = world.scene().CreateObject("Unused").transform();
    paths->_spawnPointPaths[engine::Ref<engine::Transform>(&north)] = lanes[0].path;
    paths->_spawnPointPaths[engine::Ref<engine::Transform>(&south)] = lanes[0].path;
    EXPECT_EQ(paths->GetPath(&north), lanes[0].path);
    EXPECT_EQ(paths->GetPath(&south), lanes[0].path);
    EXPECT_EQ(paths->GetPath(&unused), nullptr);
}

TEST_F(LanePathTest, ALaneDropUsesThePathMappedToItsCell) {
    paths->_linePaths[engine::Ref<game::GridBox>(lanes[1].cell)] = lanes[0].path;
    game::Entity_Vehicle& vehicle = Buy();
    Drag(ScreenOf(vehicle), LanePoint(1));
    EXPECT_EQ(vehicle.currentGridBox.Get(), lanes[1].cell);
    // The cart takes its path from the map, not from the lane it stands on: cell 1, path 0.
    EXPECT_EQ(vehicle.GetComponent<engine::PathCart>()->path.Get(), lanes[0].path);
}

TEST_F(LanePathTest, ALaneCellWithoutAPathIsReportedOnceAndTheVehicleStaysWhereItWasDropped) {
    paths->_linePaths.clear();
    // Has to exist before the drop, which is when the error is logged.
    engine::ScopedLogCapture log;
    game::Entity_Vehicle& vehicle = Buy();
    Drag(ScreenOf(vehicle), LanePoint(0));
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "has no path"));
    EXPECT_EQ(vehicle.currentGridBox.Get(), lanes[0].cell);
    const glm::vec3 dropped = vehicle.transform().position();
    world.StepFrames(30);
    // Compared exactly: with no path to follow, the vehicle must not drift at all in 30 frames.
    EXPECT_EQ(vehicle.transform().position(), dropped);
}

TEST_F(LanePathTest, TheRoadIsOnGameGridAfterEveryRebuildWhileTheLayerChangeIsEnabled) {
    world.Step();  // the roads are built before their first frame
    EXPECT_TRUE(RoadOnGameGrid(lanes[0]));
    EXPECT_TRUE(RoadOnGameGrid(lanes[1]));
    const std::size_t before = lanes[0].road->Segments().size();

    lanes[0].path->waypoints.front().z += 10.0f;  // a longer road: new segments too
    lanes[0].road->Regenerate();
    // Proves that the rebuild added segments, so the layer check after it covers new ones and not
    // just those seen before.
    ASSERT_GT(lanes[0].road->Segments().size(), before);
    EXPECT_TRUE(RoadOnGameGrid(lanes[0]));

    auto* layerChange = lanes[0].road->GetComponent<game::SemgentLayerChange>();
    layerChange->enabled(false);
    lanes[0].road->Regenerate();
    // With the component disabled, a rebuild leaves segments on the layer the road itself gives
    // them.
    EXPECT_EQ(lanes[0].road->Segments().front()->layer(), lanes[0].road->segmentLayer);
    layerChange->enabled(true);
    // Rebuilt again after enabling, since the check is about segments made while the component is
    // on.
    lanes[0].road->Regenerate();
    EXPECT_TRUE(RoadOnGameGrid(lanes[0]));
}

}  // namespace
}  // namespace board_test
