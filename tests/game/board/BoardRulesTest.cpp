/*
 * Checks the validation rules for the merge board, its vehicles, their merge tables and the pools
 * that make them. The fixture writes a small asset folder that has no problems, and most tests
 * then spoil one piece of text in it and compare the reported lines word for word, including file
 * and line number. The table-driven cases expect exactly one line each; the separate tests at the
 * end cover data that gives two lines or needs a file of its own. The written JSON is therefore
 * part of the tests: changing its wording or line breaks can break the searches in the tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/AssetRulesFixture.h"

namespace board_rules_test {
namespace {

using rules_test::Broken;

constexpr const char* Board = "prefabs/board.json";
constexpr const char* Scene = "scenes/main.json";

// Writes one cell whose references lead to its own Slot and Glow children. The name, layer and
// components share one line of the output, so any text found there gives the line at which
// problems of the cell are reported. The default layer is the one the vehicles' gridBoxLayer
// holds.
std::string Cell(const std::string& name, const std::string& layer = "GridBox") {
    return R"(    { "name": ")" + name + R"(", "layer": ")" + layer +
           R"(", "components": [{ "component": "BoxCollider", "fields": { "isTrigger": true } }, { "component": "GridBox", "fields": { "slot": "#)" +
           name + R"(/Slot", "_highlight": "#)" + name + R"(/Glow" } }],
      "children": [{ "name": "Slot", "components": [{ "component": "Slot" }] }, { "name": "Glow", "active": false }] })";
}

// A 2 x 2 board with its purchases, the five vehicles and a scene that pools them.
class BoardRules : public rules_test::AssetRulesTest {
protected:
    // The base class writes the layer and tag tables first, and the vehicles must be there because
    // the pools name their prefabs.
    void SetUp() override {
        AssetRulesTest::SetUp();
        WriteVehicles();
        // Two entries in "grids" make two rows, so 0 and 1 are the valid values of _offSetX.
        Write(Board, R"({
  "name": "Board",
  "components": [
    { "component": "VehicleGridController", "fields": {
      "grids": [
        { "columns": ["#Cell00", "#Cell01"] },
        { "columns": ["#Cell10", "#Cell11"] }
      ],
      "_offSetX": 0 } },
    { "component": "VehicleController", "fields": { "vehicleType": "Vehicle_1", "maxEntity": -1 } }
  ],
  "children": [
)" + Cell("Cell00") + ",\n" +
                         Cell("Cell01") + ",\n" + Cell("Cell10") + ",\n" + Cell("Cell11") + R"(
  ]
}
)");
        std::string pools;
        for (int level = 1; level <= 5; ++level) {
            const std::string n = std::to_string(level);
            // Each pool takes one line, and the comma goes before every entry but the first. The
            // list counts from 0, so the pool of Vehicle_4 is _pools[3].
            pools +=
                std::string(level > 1 ? ",\n" : "") + R"(      { "itemType": "Vehicle_)" + n +
                R"(", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_)" +
                n + R"(.json" })";
        }
        Write(Scene, R"({
  "scene": "Main",
  "objects": [
    { "name": "Pools", "components": [{ "component": "PoolManager" }, { "component": "PoolCreateController", "fields": { "_pools": [
)" + pools + R"(
    ] } }] }
  ]
}
)");
    }
};

// The tables below depend on this: a problem in the unspoiled data would add a line to every case.
TEST_F(BoardRules, TheBoardAndItsVehiclesAreClean) {
    ExpectNoProblems();
}

class BoardProblems : public rules_test::BrokenCases<BoardRules> {};

// Runs once for each Broken of the three suites below, with a freshly written folder each time.
TEST_P(BoardProblems, AreOneLine) { ExpectTheOneProblem(); }

// Level 2 has a next level to merge into and another beyond it, so its product can be missing,
// right or one too far.
constexpr const char* V2 = "prefabs/vehicles/vehicle_2.json";
constexpr const char* M2 = "data/merge/vehicle_2.json";

// The anchor is looked up after the replacement, so it may hold the new text, as in
// EmptyCellEntry, and must not be text that was removed: CellWithoutSlot searches for the Glow
// reference instead. "#Cell10/Slot" is used for the cell itself because plain "#Cell10" appears
// earlier, in the rows. In CellListedTwice, Cell00 stands at [0][0] and again at [1][1], and the
// second place is the one reported. Cell11 is then in no row, which adds no line.
INSTANTIATE_TEST_SUITE_P(
    Grid, BoardProblems,
    ::testing::Values(
        Broken{"NoRows", Board, R"({ "columns": ["#Cell00", "#Cell01"] },
        { "columns": ["#Cell10", "#Cell11"] })",
               "", "\"grids\"", "Board: VehicleGridController.grids",
               "is empty: the board has no cell, so no vehicle can be bought onto it"},
        Broken{"OffsetPastTheRows", Board, R"("_offSetX": 0)", R"("_offSetX": 2)", "\"_offSetX\"",
               "Board: VehicleGridController._offSetX", "is 2, but the search starts at a row of the board (0 to 1)"},
        Broken{"NegativeOffset", Board, R"("_offSetX": 0)", R"("_offSetX": -1)", "\"_offSetX\"",
               "Board: VehicleGridController._offSetX", "is -1, but the search starts at a row of the board (0 to 1)"},
        Broken{"EmptyCellEntry", Board, R"(["#Cell10", "#Cell11"])", R"(["#Cell10", null, "#Cell11"])", R"(["#Cell10", null)",
               "Board: VehicleGridController.grids[1].columns[1]", "is not set: a board cell must name its GridBox"},
        Broken{"CellListedTwice", Board, R"(["#Cell10", "#Cell11"])", R"(["#Cell10", "#Cell00"])", R"(["#Cell10", "#Cell00"])",
               "Board: VehicleGridController.grids[1].columns[1]",
               "'Cell00' is already listed at grids[0].columns[0]: a cell stands at one place of the board"},
        Broken{"CellWithoutSlot", Board, R"("slot": "#Cell01/Slot", )", "", R"("#Cell01/Glow")",
               "Board/Cell01: GridBox.slot", "is not set: the cell is never free and nothing can stand on it"},
        Broken{"SlotOfAnotherCell", Board, R"("slot": "#Cell01/Slot")", R"("slot": "#Cell00/Slot")",
               R"("slot": "#Cell00/Slot", "_highlight": "#Cell01)", "Board/Cell01: GridBox.slot",
               "is the slot of 'Cell00/Slot', which is neither the cell nor below it: each cell keeps its own "
               "occupancy"},
        Broken{
            "CellWithoutCollider", Board,
            R"({ "name": "Cell10", "layer": "GridBox", "components": [{ "component": "BoxCollider", "fields": { "isTrigger": true } }, )",
            R"({ "name": "Cell10", "layer": "GridBox", "components": [)", "#Cell10/Slot", "Board/Cell10",
            "a board cell needs a collider on its own object: the pointer finds cells by their collider"},
        Broken{"CellOnALayerVehiclesDoNotLookAt", Board, R"("name": "Cell10", "layer": "GridBox")",
               R"("name": "Cell10", "layer": "Default")", "#Cell10/Slot", "Board/Cell10",
               "the cell is on 'Default', which the gridBoxLayer of 'Vehicle_1' does not hold: items are never let "
               "go onto it"}),
    rules_test::BrokenName);

// A field that was removed has no line of its own, so the problem is expected at the line of its
// component, as in NoInput. MergeControllerForAnotherItem includes the component name in the text
// to replace, because the movement controller has the same "_entity" reference earlier in the
// file; its problem is reported at the item's "mergeController" field, not at the changed line.
// The last case spoils the scene instead of the vehicle: the pool of Vehicle_4 gets the prefab of
// level 5.
INSTANTIATE_TEST_SUITE_P(
    Items, BoardProblems,
    ::testing::Values(
        Broken{"NoEntityLayer", V2, R"("entityLayer": ["Entity"])", R"("entityLayer": [])",
               R"("component": "InputController")", "Vehicle_2: InputController.entityLayer",
               "is empty: the item can never be pressed"},
        Broken{"NoGridBoxLayer", V2, R"("gridBoxLayer": ["GridBox"])", R"("gridBoxLayer": [])",
               R"("component": "InputController")", "Vehicle_2: InputController.gridBoxLayer",
               "is empty: no cell is ever found under the pointer"},
        Broken{"ItemOffItsOwnLayer", V2, R"("layer": "Entity")", R"("layer": "Default")",
               R"("component": "InputController")", "Vehicle_2: InputController.entityLayer",
               "does not hold 'Default', the layer of 'Vehicle_2' itself: the item can never be pressed"},
        Broken{"NoInput", V2, R"("inputController": "#:InputController",)", "", R"("component": "Entity_Vehicle")",
               "Vehicle_2: Entity_Vehicle.inputController", "is not set: the item can never be picked up"},
        Broken{"NoMovementController", V2, R"("movementController": "#:MovementController_Vehicle",)", "",
               R"("component": "Entity_Vehicle")", "Vehicle_2: Entity_Vehicle.movementController",
               "is not set: the item cannot switch its movement off (a vehicle does on its lane)"},
        Broken{"MergeableWithoutMergeController", V2, R"("mergeController": "#:EntityMergeController",)", "",
               R"("component": "Entity_Vehicle")", "Vehicle_2: Entity_Vehicle.mergeController",
               "is not set: a mergeable item's release is decided by its merge controller"},
        Broken{"PartOfAnotherItem", V2, R"("inputController": "#:InputController",)",
               R"("inputController": "prefabs/vehicles/vehicle_1.json:InputController",)", "\"inputController\"",
               "Vehicle_2: Entity_Vehicle.inputController",
               "refers to 'Vehicle_1' outside this item's tree: every copy of the item would share that one"},
        Broken{"MergeControllerForAnotherItem", V2,
               R"({ "component": "EntityMergeController", "fields": { "_entity": "#:Entity_Vehicle")",
               R"({ "component": "EntityMergeController", "fields": { "_entity": "prefabs/vehicles/vehicle_1.json")",
               "\"mergeController\"", "Vehicle_2: Entity_Vehicle.mergeController",
               "'Vehicle_2' works for the item 'Vehicle_1', not for this one"},
        Broken{"NoLaneLayers", V2, R"("_gameAreaLayer": ["GameGrid"])", R"("_gameAreaLayer": [])", "\"_gameAreaLayer\"",
               "Vehicle_2: MovementController_Vehicle._gameAreaLayer",
               "is empty: the vehicle can never be dropped onto a lane"},
        Broken{"LaneLayersHoldTheVehicle", V2, R"("_gameAreaLayer": ["GameGrid"])",
               R"("_gameAreaLayer": ["GameGrid", "Entity"])", "\"_gameAreaLayer\"",
               "Vehicle_2: MovementController_Vehicle._gameAreaLayer",
               "holds 'Entity', the layer of 'Vehicle_2' itself: the ray meets the dragged vehicle before any lane"},
        Broken{
            "VehiclePoolOfAnotherLevel", Scene,
            R"("Vehicle_4", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_4.json")",
            R"("Vehicle_4", "poolType": "ComponentPool", "Ttype": "Entity", "templateObject": "prefabs/vehicles/vehicle_5.json")",
            R"("Vehicle_4")", "Pools: PoolCreateController._pools[3].templateObject",
            "'Vehicle_5' is a Vehicle_5, but the pool is 'Vehicle_4': its vehicles would go back to the pool of "
            "their own type"}),
    rules_test::BrokenName);

// A data asset has no object, so its problems name only type and field, and a removed field is
// reported at the "asset" line. An empty table is right for level 5 alone, which is why "{}" is a
// problem at level 2. NoProduct keeps the key and sets its value to null, so the place includes
// the key. In ProductSkipsALevel the table of level 2 leads to 4, where 3 is expected.
INSTANTIATE_TEST_SUITE_P(
    MergeTables, BoardProblems,
    ::testing::Values(
        Broken{"NoTemplate", M2, R"("skinTemplate": "prefabs/vehicles/vehicle_2.json",)", "", "\"asset\"",
               "MergeData.skinTemplate", "is not set: no item of this level can be made"},
        Broken{"TemplateOfAnotherLevel", M2, R"("prefabs/vehicles/vehicle_2.json")",
               R"("prefabs/vehicles/vehicle_3.json")", "\"skinTemplate\"", "MergeData.skinTemplate",
               "'Vehicle_3' carries the merge data 'data/merge/vehicle_3.json', not this one: items made from it "
               "would merge by another table"},
        Broken{"NoOwnType", M2, R"("ownType": "data/items/vehicle.json",)", "", "\"asset\"", "MergeData.ownType",
               "is not set: this item never finds itself in a partner's table"},
        Broken{"NoTableBelowTheTop", M2, R"({ "data/items/vehicle.json": "data/merge/vehicle_3.json" })", "{}",
               "\"mergeDictionary\"", "MergeData.mergeDictionary",
               "is empty, but 'Vehicle_2' is not of the top level (Vehicle_5): two of them never merge"},
        Broken{"NoProduct", M2, R"("data/merge/vehicle_3.json")", "null", "\"mergeDictionary\"",
               "MergeData.mergeDictionary[data/items/vehicle.json]", "is not set: the merge has no product"},
        Broken{"ProductSkipsALevel", M2, R"("data/merge/vehicle_3.json")", R"("data/merge/vehicle_4.json")",
               "\"mergeDictionary\"", "MergeData.mergeDictionary[data/items/vehicle.json]",
               "makes level 4 from level 2: a merge makes the next level"}),
    rules_test::BrokenName);

// This case cannot go into the Grid table, which allows a single line here. GameGrid is missing
// from the vehicles' gridBoxLayer and present in their _gameAreaLayer, so two rules object to the
// same cell. On 'Default', which is in neither, only the first does.
TEST_F(BoardRules, ACellOnTheLanesLayerIsOneProblemForEachRayThatMeetsIt) {
    Replace(Board, R"("name": "Cell10", "layer": "GridBox")", R"("name": "Cell10", "layer": "GameGrid")");
    const std::string at = At(Board, "#Cell10/Slot") + ": Board/Cell10: ";
    // Comparing whole lists also fixes the order of the two lines. Only Vehicle_1 is named, though
    // all five vehicles have the same layers.
    EXPECT_EQ(Validate(),
              (std::vector<std::string>{
                  at + "the cell is on 'GameGrid', which the gridBoxLayer of 'Vehicle_1' does not hold: "
                       "items are never let go onto it",
                  at + "the cell is on 'GameGrid', which the _gameAreaLayer of 'Vehicle_1' holds: a vehicle "
                       "let go over it would drive off as if onto a lane"}));
}

// The cart has a collider, input and matching layers, so its plain Entity, where the vehicle
// movement needs an Entity_Vehicle, is the only thing left to report. It is not mergeable, and its
// lack of a merge controller is no problem.
TEST_F(BoardRules, AVehicleMovementMustMoveAVehicle) {
    Write("prefabs/cart.json", R"({
  "name": "Cart", "layer": "Entity",
  "components": [
    { "component": "BoxCollider", "fields": { "isTrigger": true } },
    { "component": "InputController", "fields": { "gridBoxLayer": ["GridBox"], "entityLayer": ["Entity"] } },
    { "component": "Entity", "fields": { "inputController": "#:InputController", "movementController": "#:MovementController_Vehicle" } },
    { "component": "MovementController_Vehicle", "fields": { "_entity": "#:Entity", "_gameAreaLayer": ["GameGrid"] } }
  ]
}
)");
    EXPECT_EQ(Validate(), std::vector<std::string>{At("prefabs/cart.json", "\"_entity\"") +
                                                   ": Cart: MovementController_Vehicle._entity: 'Cart' is not an "
                                                   "Entity_Vehicle: its releases never reach a lane"});
}

// LevelBehaviour is what separates this prefab from the board. Its VehicleController has neither a
// _spawnPosition nor a VehicleGridController in the level, and since the field is not written, the
// problem is expected at the component's line.
TEST_F(BoardRules, PurchasesInALevelWithoutABoardNeedAFixedCell) {
    Write("prefabs/shop_level.json", R"({
  "name": "ShopLevel",
  "components": [{ "component": "LevelBehaviour" }],
  "children": [{ "name": "Shop", "components": [{ "component": "VehicleController" }] }]
}
)");
    // The board prefab on its own is a part, not a level: its purchases are judged where it is used.
    EXPECT_EQ(Validate(),
              std::vector<std::string>{At("prefabs/shop_level.json", "\"VehicleController\"") +
                                       ": ShopLevel/Shop: VehicleController._spawnPosition: is not set and "
                                       "this level has no VehicleGridController: no vehicle can be bought"});
}

}  // namespace
}  // namespace board_rules_test
