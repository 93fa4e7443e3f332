/*
 * Checks the asset rules for lanes, their paths and vehicles by writing a small project of prefabs
 * and reading the problems that validation reports. The fixture writes a project that is clean;
 * each other test on it breaks or adds one thing and compares the reported place and wording
 * exactly. Many cases are single text replacements run through a shared parameterized test, while
 * the tests after them cover faults that spread through prefab copies or need extra files. Because
 * whole problem lists are compared, an additional, unexpected problem fails a test just as a
 * missing one does.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/AssetRulesFixture.h"

namespace vehicle_rules_test {
namespace {

using rules_test::Broken;

// Paths inside the test project, used both to write and edit the files and to find the lines that
// problems are reported at.
constexpr const char* Lane = "prefabs/lanes/lane.json";
constexpr const char* Level = "prefabs/levels/level.json";
constexpr const char* V2 = "prefabs/vehicles/vehicle_2.json";

// A lane with its entry cell, path and road; a level with two of them, a spawn point and the map of
// their paths; and the five vehicles.
class VehicleRules : public rules_test::AssetRulesTest {
protected:
    // The base fixture has to be set up first, since the files are written into its project. Tests
    // edit these files by searching for exact text, so a change to spacing or field order here can
    // break replacements further down.
    void SetUp() override {
        AssetRulesTest::SetUp();
        WriteVehicles();
        // The path runs from z 12 through 6 to 0, which makes it 12 long. In this project segment
        // layer 3 is already \"GameGrid\", the layer vehicles look for, so the lane is found even
        // without its layer change component. References starting with # name an object in the
        // same file, and a part after a colon picks a component on it.
        Write(Lane, R"({
  "name": "Lane", "tag": "CombatLine", "layer": "CombatLine",
  "components": [{ "component": "GridBox", "fields": { "slot": "#Entry", "_highlight": "#Glow" } }],
  "children": [
    { "name": "Entry", "components": [{ "component": "Slot" }] },
    { "name": "Glow", "active": false },
    { "name": "Path", "components": [{ "component": "Path", "fields": { "waypoints": [[0, 0, 12], [0, 0, 6], [0, 0, 0]] } }] },
    { "name": "Road", "components": [
      { "component": "RoadExtruder", "fields": { "path": "#Path:Path", "segmentLayer": 3 } },
      { "component": "SemgentLayerChange", "fields": { "_segmentExtrusion": "#Road:RoadExtruder" } }] }
  ]
}
)");
        // Both lanes are copies of the one lane prefab, so a fault in the lane shows up three
        // times: in the prefab itself and in Lane0 and Lane1. The spawn point has no path of its
        // own and borrows that of Lane0.
        Write(Level, R"({
  "name": "Level",
  "components": [{ "component": "LevelBehaviour" }],
  "children": [
    { "prefab": "prefabs/lanes/lane.json", "name": "Lane0", "transform": { "position": [-2, 0, 4] } },
    { "prefab": "prefabs/lanes/lane.json", "name": "Lane1", "transform": { "position": [2, 0, 4] } },
    { "name": "Spawn0", "transform": { "position": [0, 0, 20] } },
    { "name": "Paths", "components": [{ "component": "PathController", "fields": {
      "_linePaths": { "#Lane0": "#Lane0/Path", "#Lane1": "#Lane1/Path" },
      "_spawnPointPaths": { "#Spawn0": "#Lane0/Path" } } }] }
  ]
}
)");
    }
};

// The other tests on this fixture rest on this one: if the untouched project had a problem, it
// would turn up in their results as well.
TEST_F(VehicleRules, LanesPathsAndVehiclesAreClean) {
    ExpectNoProblems();
}

// The base class applies the replacement of each case to the project; only the clean project and
// the cases are supplied here.
class VehicleProblems : public rules_test::BrokenCases<VehicleRules> {};

TEST_P(VehicleProblems, AreOneLine) { ExpectTheOneProblem(); }

// A case gives its name, the file, the text to find and its replacement, a text on the line where
// the problem is expected, then the object with its field, and the message. Where a field is
// deleted, the line is found by something that remains, such as its component. EmptyWheel adds a
// null after the one real wheel, so the problem is at index 1. All edits are made to Vehicle_2, so
// that Vehicle_1 stays intact as the other vehicle that some cases refer to.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, VehicleProblems,
    ::testing::Values(
        Broken{"NoModel", V2, R"("_gfx": "#Gfx", )", "", R"("component": "Entity_Vehicle")",
               "Vehicle_2: Entity_Vehicle._gfx", "is not set: the vehicle has no model to turn and scale"},
        Broken{"NoLevelLabel", V2, R"("_collider": "#:BoxCollider",
      "_levelText": "#Label:WorldText")",
               R"("_collider": "#:BoxCollider")", R"("component": "Entity_Vehicle")",
               "Vehicle_2: Entity_Vehicle._levelText", "is not set: the vehicle cannot show its level"},
        Broken{"LaneRunEnabledOnTheTemplate", V2, R"({ "component": "Vehicle_MovementOnLine", "enabled": false,)",
               R"({ "component": "Vehicle_MovementOnLine",)", "\"_gfx\"", "Vehicle_2: Entity_Vehicle._lineMovement",
               "'Vehicle_2' has its Vehicle_MovementOnLine enabled: the lane run starts with crush mode, so it is "
               "disabled until then"},
        Broken{"LaneRunOfAnotherVehicle", V2, R"("_vehicle": "#:Entity_Vehicle")",
               R"("_vehicle": "prefabs/vehicles/vehicle_1.json")", "\"_gfx\"",
               "Vehicle_2: Entity_Vehicle._lineMovement", "runs the vehicle 'Vehicle_1', not this one"},
        Broken{"SolidOnTheBoard", V2, R"("isTrigger": true)", R"("isTrigger": false)", "\"_gfx\"",
               "Vehicle_2: Entity_Vehicle._collider",
               "'Vehicle_2' is solid: on the board a vehicle's collider is a trigger (crush mode makes it solid)"},
        Broken{"ModelOfAnotherVehicle", V2, R"("_gfx": "#Gfx")", R"("_gfx": "prefabs/vehicles/vehicle_1.json#Gfx")",
               "\"_gfx\"", "Vehicle_2: Entity_Vehicle._gfx",
               "refers to 'Gfx' outside this vehicle's tree: every copy would share that one"},
        Broken{"NoCart", V2, R"(, "_cart": "#:PathCart")", "", R"("component": "Vehicle_MovementOnLine")",
               "Vehicle_2: Vehicle_MovementOnLine._cart", "is not set: nothing drives the vehicle along its lane"},
        Broken{"CartRunningOnTheBoard", V2, R"({ "component": "PathCart", "enabled": false })",
               R"({ "component": "PathCart" })", "\"_cart\"", "Vehicle_2: Vehicle_MovementOnLine._cart",
               "'Vehicle_2' has its PathCart enabled: the cart starts with the lane run"},
        Broken{"WheelsSpinningOnTheBoard", V2, R"({ "component": "Rotation", "enabled": false,)",
               R"({ "component": "Rotation",)", "\"_vehicleWheelRotate\"",
               "Vehicle_2: Vehicle_MovementOnLine._vehicleWheelRotate",
               "'Gfx' has its Rotation enabled: the wheels would spin on the board; the lane run starts them"},
        Broken{"NoSpeed", V2, R"("_speed": 4)", R"("_speed": 0)", "\"_speed\"",
               "Vehicle_2: Vehicle_MovementOnLine._speed",
               "is 0: the vehicle drives from the path's end towards its start, so the speed must be above 0"},
        Broken{"NegativeOffset", V2, R"("_pathOffSet": 0.5)", R"("_pathOffSet": -1.5)", "\"_pathOffSet\"",
               "Vehicle_2: Vehicle_MovementOnLine._pathOffSet",
               "is -1.5: the run starts that far before the path's end, so it must be 0 or more"},
        Broken{"EmptyWheel", V2, R"(["#Gfx/Wheel"])", R"(["#Gfx/Wheel", null])", "\"_wheels\"",
               "Vehicle_2/Gfx: Rotation._wheels[1]", "is not set"},
        Broken{"NoHealth", V2, R"("_maxHealt": 2)", R"("_maxHealt": 0)", "\"_maxHealt\"",
               "Vehicle_2: Vehicle_Combat._maxHealt", "is 0: a vehicle starts each life with health above 0"},
        Broken{"NoVehicleToRemove", V2, R"(, "_entity": "#:Entity_Vehicle", "_destroyWallTag")",
               R"(, "_destroyWallTag")", "\"_maxHealt\"", "Vehicle_2: Vehicle_Combat._entity",
               "is not set: the vehicle can never be removed by a hit"},
        Broken{"UnknownWallTag", V2, R"("_destroyWallTag": "Base")", R"("_destroyWallTag": "Wall")", "\"_maxHealt\"",
               "Vehicle_2: Vehicle_Combat._destroyWallTag",
               "'Wall' is not a tag of the project: no wall can carry it"}),
    rules_test::BrokenName);

// A lane missing from the map and a lane mapped to null are separate cases. The first is reported
// at the lane, because the map has no entry to point at; the second is reported at the map, under
// the key that holds the null. The comma is removed together with the entry, so the file stays
// valid JSON and only the rule is broken.
INSTANTIATE_TEST_SUITE_P(
    Lanes, VehicleProblems,
    ::testing::Values(
        Broken{"LaneWithoutPath", Level, R"(, "#Lane1": "#Lane1/Path")", "", R"("name": "Lane1")", "Level/Lane1",
               "this lane entry cell has no path in the PathController's _linePaths: a vehicle dropped on it stays "
               "where it was dropped"},
        Broken{"LanePathNotSet", Level, R"("#Lane1": "#Lane1/Path")", R"("#Lane1": null)", "\"_linePaths\"",
               "Level/Paths: PathController._linePaths[Lane1]",
               "is not set: a vehicle dropped on this lane stays where it was dropped"},
        Broken{"SpawnPathNotSet", Level, R"("#Spawn0": "#Lane0/Path")", R"("#Spawn0": null)", "\"_spawnPointPaths\"",
               "Level/Paths: PathController._spawnPointPaths[Spawn0]",
               "is not set: enemies from this spawn point have no path to walk"}),
    rules_test::BrokenName);

// A lane the template's PathController leaves out is left out in every level made from it (and in
// a level made from such a level): one cause at the template, the levels' copies folded under it.
// A level that maps the lane itself is clean.
TEST_F(VehicleRules, ALanePathTheTemplateLeavesOutIsReportedOnceAtTheTemplate) {
    Replace(Level, R"(, "#Lane1": "#Lane1/Path")", "");
    // Level_2 is made from the template and Level_3 from Level_2, so the missing path is inherited
    // over one step and over two.
    Write("prefabs/levels/level_2.json", R"({ "prefab": "prefabs/levels/level.json", "name": "Level_2" })");
    Write("prefabs/levels/level_3.json", R"({ "prefab": "prefabs/levels/level_2.json", "name": "Level_3" })");
    // The override adds the entry the template lacks, so this level adds nothing to the three
    // problems counted below.
    Write("prefabs/levels/level_4.json", R"({ "prefab": "prefabs/levels/level.json", "name": "Level_4",
  "overrides": { "Paths:PathController._linePaths[#Lane1]": "#Lane1/Path" } })");
    const std::string message =
        "this lane entry cell has no path in the PathController's _linePaths: a vehicle dropped on it stays where "
        "it was dropped";
    const std::string cause = At(Level, R"("name": "Lane1")");
    // The printed text shows the cause, one copy in full, and a count for the rest. Of the three
    // problems the template is the cause, Level_2 is the copy shown, and Level_3 is the one more.
    EXPECT_EQ(Printed(), cause + ": Level/Lane1: " + message + "\n" +  //
                             "  prefabs/levels/level_2.json:1: Level_2/Lane1: " + message + " (copied from " + cause +
                             ")\n" + "  ... and 1 more problem in 1 file that follows from " + cause + "\n");
    const engine::LoadReport report = Checked();
    ASSERT_EQ(report.Count(), 3u) << Joined(report.Lines());
    // The report keeps each problem that the printed text folds away. The cause of Level_3 is the
    // template and not Level_2, so a chain of copies leads straight back to where the fault was
    // written.
    EXPECT_EQ(report.Errors()[2].Where(), "prefabs/levels/level_3.json:1");
    EXPECT_EQ(report.Errors()[2].cause, cause);
    EXPECT_EQ(report.FollowUpCount(), 2u);
}

// A lane whose road the vehicles cannot find is that in every copy of the lane: one cause at the
// lane, its copies in the level folded under it.
TEST_F(VehicleRules, ALaneSurfaceFaultIsReportedOnceAtTheLane) {
    // Both edits are needed. With layer 0 alone, the layer change component would still move the
    // road to \"GameGrid\" and the lane would be found.
    Replace(Lane, R"("segmentLayer": 3)", R"("segmentLayer": 0)");
    Replace(Lane, R"(,
      { "component": "SemgentLayerChange", "fields": { "_segmentExtrusion": "#Road:RoadExtruder" } })",
            "");
    const std::string message =
        "no surface of this lane is on a layer of the _gameAreaLayer of 'Vehicle_1' ('GameGrid'): vehicles are never "
        "dropped onto it";
    const std::string cause = At(Lane, "\"GridBox\"");
    // Here the copies sit in one file, the level: Lane0 is shown in full and Lane1 is the one more
    // problem.
    EXPECT_EQ(Printed(), cause + ": Lane: " + message + "\n" + "  " + At(Level, R"("name": "Lane0")") +
                             ": Level/Lane0: " + message + " (copied from " + cause + ")\n" +
                             "  ... and 1 more problem in 1 file that follows from " + cause + "\n");
    EXPECT_EQ(Validate().size(), 3u);  // every copy is still there for --all
}

TEST_F(VehicleRules, AVehicleNeedsItsMergeDataEvenWhenItDoesNotMerge) {
    // Starts from the text of a good vehicle, so the merge settings are the only thing that can be
    // wrong with the copy.
    std::string showCar = VehiclePrefab(1);
    // Only the first pair spells out its type. That gives the list its element type, and the other
    // pairs are converted to it.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{R"("name": "Vehicle_1")", R"("name": "ShowCar")"},
          {R"("mergeable": true)", R"("mergeable": false)"},
          {R"("mergeData": "data/merge/vehicle_1.json",)", ""}}) {
        // If a text is not found, find returns npos and replace throws std::out_of_range, so a
        // change to the vehicle's text ends the test here instead of leaving the copy half edited.
        showCar.replace(showCar.find(from), from.size(), to);
    }
    Write("prefabs/vehicles/show_car.json", showCar);
    EXPECT_EQ(Validate(),
              std::vector<std::string>{At("prefabs/vehicles/show_car.json", R"("component": "Entity_Vehicle")") +
                                       ": ShowCar: Entity_Vehicle.mergeData: is not set: the vehicle has no "
                                       "level, so it shows 0 and has no strength"});
}

TEST_F(VehicleRules, APathToRunAlongHasTwoWaypoints) {
    // Lane1 is pointed at an object that does have a Path, so the reference itself is good and
    // only the number of waypoints is at fault.
    Replace(Level, R"("#Lane1": "#Lane1/Path")", R"("#Lane1": "#Stub")");
    Replace(Level, R"({ "name": "Spawn0",)",
            R"({ "name": "Stub", "components": [{ "component": "Path", "fields": { "waypoints": [[0, 0, 0]] } }] },
    { "name": "Spawn0",)");
    // The single problem is at the map entry. The stub is not reported for itself: one waypoint
    // matters only where something is to run along the path.
    EXPECT_EQ(Validate(), std::vector<std::string>{At(Level, "\"_linePaths\"") +
                                                   ": Level/Paths: PathController._linePaths[Lane1]: 'Stub' has 1 "
                                                   "waypoint(s): a path to run along needs at least two"});
}

TEST_F(VehicleRules, ALevelWithLanesNeedsAPathController) {
    // The comma before the object goes with it, which keeps the list of children valid. With no
    // map left to point at, each lane is reported on its own line in the level.
    Replace(Level, R"(,
    { "name": "Paths", "components": [{ "component": "PathController", "fields": {
      "_linePaths": { "#Lane0": "#Lane0/Path", "#Lane1": "#Lane1/Path" },
      "_spawnPointPaths": { "#Spawn0": "#Lane0/Path" } } }] })",
            "");
    const std::string message =
        "this lane's level has no PathController: a vehicle dropped on the lane stays where it "
        "was dropped";
    EXPECT_EQ(Validate(), (std::vector<std::string>{At(Level, R"("name": "Lane0")") + ": Level/Lane0: " + message,
                                                    At(Level, R"("name": "Lane1")") + ": Level/Lane1: " + message}));
}

TEST_F(VehicleRules, ALaneNeedsItsEntryCellAndASurfaceTheVehiclesFind) {
    // This lane has neither an entry cell nor a surface, yet only the missing cell is expected: a
    // lane without its GridBox is not also reported for its surface.
    Write("prefabs/lanes/bare_lane.json", R"({ "name": "Bare", "tag": "CombatLine" })");
    // The opposite case: the entry cell is there, but the only ground is a collider on an object
    // that names no layer, so vehicles looking for \"GameGrid\" do not find it.
    Write("prefabs/lanes/dirt_lane.json", R"({
  "name": "Dirt", "tag": "CombatLine",
  "components": [{ "component": "GridBox", "fields": { "slot": "#Entry" } }],
  "children": [
    { "name": "Entry", "components": [{ "component": "Slot" }] },
    { "name": "Ground", "components": [{ "component": "BoxCollider", "fields": { "size": [2, 0.1, 12] } }] }
  ]
}
)");
    EXPECT_EQ(Validate(), (std::vector<std::string>{
                              "prefabs/lanes/bare_lane.json:1: Bare: a lane (tagged \"CombatLine\") needs a GridBox on "
                              "its own object: the entry cell that vehicles are dropped on",
                              At("prefabs/lanes/dirt_lane.json", "\"GridBox\"") +
                                  ": Dirt: no surface of this lane is on a layer of the _gameAreaLayer of 'Vehicle_1' "
                                  "('GameGrid'): vehicles are never dropped onto it"}));
}

TEST_F(VehicleRules, ARoadLayerChangeNeedsItsExtruderWhereverTheLaneIsUsed) {
    // The component stays and only its field goes, so this is a reference that is not set, not a
    // lane without a layer change.
    Replace(Lane, R"({ "component": "SemgentLayerChange", "fields": { "_segmentExtrusion": "#Road:RoadExtruder" } })",
            R"({ "component": "SemgentLayerChange" })");
    const std::string message =
        "SemgentLayerChange._segmentExtrusion: is not set: the lane's road keeps the extruder's layer";
    // The extruder builds on "GameGrid" itself, so the lane is still found; the copies of the lane
    // in the level are reported where they were written.
    EXPECT_EQ(Validate(),
              (std::vector<std::string>{At(Lane, R"("component": "SemgentLayerChange")") + ": Lane/Road: " + message,
                                        At(Level, R"("name": "Lane0")") + ": Level/Lane0/Road: " + message,
                                        At(Level, R"("name": "Lane1")") + ": Level/Lane1/Road: " + message}));
}

// Play refuses the same road with the same words (RoadExtruderTest) instead of building it.
TEST_F(VehicleRules, ARoadOfMoreSegmentsThanARoadMayHaveIsRefused) {
    // The waypoints at z 12, 6 and 0 give two stretches of 6, so the path is 12 long, and 12
    // divided by 0.0001 is 120000 segments.
    Replace(Lane, R"("path": "#Path:Path", "segmentLayer": 3)", R"("path": "#Path:Path", "segmentLayer": 3, "segmentLength": 0.0001)");
    const std::string message =
        "RoadExtruder.segmentLength: is 0.0001: along a path 12 long that makes 120000 segments, more than the 1000 a "
        "road may have; the road is not built";
    // The lane is reported at the field itself. Its two copies are reported at the lines that
    // place them in the level, since the field is not written there.
    EXPECT_EQ(Validate(),
              (std::vector<std::string>{At(Lane, R"("segmentLength")") + ": Lane/Road: " + message,
                                        At(Level, R"("name": "Lane0")") + ": Level/Lane0/Road: " + message,
                                        At(Level, R"("name": "Lane1")") + ": Level/Lane1/Road: " + message}));
}

TEST_F(VehicleRules, TheProjectKnowsTheTagOfVehiclesOnALane) {
    // Only \"Vehicle\" leaves the table. No prefab in the fixture's lane or level carries that
    // tag, so the problem comes from the table alone and not from an object using an unknown tag.
    Replace("project.json", R"("Untagged", "Vehicle", )", R"("Untagged", )");
    // At the line of the tag table, where the tag goes.
    EXPECT_EQ(Validate(), std::vector<std::string>{At("project.json", R"("tags")") +
                                                   ": tags: has no \"Vehicle\": vehicles on a lane are "
                                                   "tagged so, and a dump of a running level writes it"});
}

// Without the vehicles: a road layer change in a project whose layer table has no "GameGrid".
class RoadLayerRules : public rules_test::AssetRulesTest {};

TEST_F(RoadLayerRules, TheRoadLayerMustBeInTheProjectsTable) {
    // Counting from 0, layer 3 in this table is \"Road\", so the extruder's own layer is valid.
    // What is missing is the \"GameGrid\" that the layer change wants to set, and that must be the
    // only problem.
    Write("project.json",
          R"({ "layers": ["Default", "Entity", "GridBox", "Road"], "tags": ["Untagged", "CombatLine"] })");
    // All three components sit on one object, so the references have nothing between # and the
    // colon: they mean a component of this same object.
    Write("prefabs/road.json", R"({
  "name": "Road",
  "components": [
    { "component": "Path", "fields": { "waypoints": [[0, 0, 0], [0, 0, 8]] } },
    { "component": "RoadExtruder", "fields": { "path": "#:Path", "segmentLayer": 3 } },
    { "component": "SemgentLayerChange", "fields": { "_segmentExtrusion": "#:RoadExtruder" } }
  ]
}
)");
    // The problem is placed at the layer change component and not at the extruder or the project
    // file, because that component is what needs the layer.
    EXPECT_EQ(Validate(), std::vector<std::string>{At("prefabs/road.json", "\"SemgentLayerChange\"") +
                                                   ": Road: the project's layer table has no \"GameGrid\": the lane's "
                                                   "road keeps the extruder's layer"});
}

}  // namespace
}  // namespace vehicle_rules_test
