#include "testkit/BoardScene.h"

#include <utility>

#include "engine/core/LayerMask.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/path/PathCart.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Screen.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/board/EntityMergeController.h"
#include "game/board/InputController.h"
#include "game/board/MovementController_Vehicle.h"
#include "game/level/LevelAdjustor.h"
#include "game/stats/StatItem.h"
#include "game/vehicles/Rotation.h"
#include "game/vehicles/SemgentLayerChange.h"
#include "game/vehicles/Vehicle_Combat.h"
#include "game/vehicles/Vehicle_MovementOnLine.h"

namespace testkit {
namespace {

engine::LayerMask MaskOf(int layer) { return engine::LayerMask{1u << layer}; }

// A kinematic trigger body, as vehicles on the board have.
engine::BoxCollider& AddTriggerBody(engine::SceneObject& root) {
    auto& collider = root.AddComponent<engine::BoxCollider>();
    collider.size({1.0f, 1.0f, 1.6f});
    collider.isTrigger(true);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.isKinematic(true);
    body.useGravity(false);
    return collider;
}

// The model: a mesh with two wheels under it.
engine::SceneObject& AddModel(engine::Scene& scene, engine::SceneObject& root, game::Rotation& wheels) {
    engine::SceneObject& gfx = scene.CreateObject("Gfx", &root.transform());
    gfx.AddComponent<engine::MeshRenderer>();
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& wheel = scene.CreateObject("Wheel" + std::to_string(i), &gfx.transform());
        wheel.transform().localPosition({i == 0 ? -0.5f : 0.5f, -0.3f, 0.0f});
        wheels._wheels.emplace_back(wheel.transform());
    }
    return gfx;
}

}  // namespace

BoardScene::BoardScene(int vehiclesPerPool) {
    for (int level = 1; level <= VehicleLevels; ++level) {
        vehicleNames_[static_cast<std::size_t>(level - 1)] = "Vehicle_" + std::to_string(level);
    }
    engine::Screen::SetSize(1080, 1920);
    engine::Layers::SetName(GridBoxLayer, "GridBox");
    engine::Layers::SetName(EntityLayer, "Entity");
    engine::Layers::SetName(GameGridLayer, "GameGrid");
    engine::Layers::SetName(RayBlockLayer, "RayBlock");
    // Systems are added before the first frame, never from inside one.
    engine::PhysicsWorld::Of(world);
    engine::TweenRunner::Of(world);
    script = &engine::PointerScript::Of(world);

    BuildCamera();
    BuildBoard();
    for (int i = 0; i < LaneCount; ++i) lanes[static_cast<std::size_t>(i)] = BuildLane(i);
    BuildPathController();
    BuildMergeData();
    BuildVehicleTemplates();
    BuildPools(vehiclesPerPool);
    BuildStats();
    BuildVehicleController();
}

BoardScene::~BoardScene() {
    game::LevelAdjustor::LevelDisposed.Clear();
    game::LevelAdjustor::LevelCreated.Clear();
    game::EntityMergeController::OnEntityCreated.Clear();
    engine::Layers::Reset();
}

const BoardScene::VehiclePool& BoardScene::PoolOf(int level) const {
    const auto& entry = pools->EntityItemPools().at(vehicleNames_.at(static_cast<std::size_t>(level - 1)));
    return dynamic_cast<const VehiclePool&>(*entry);
}

glm::vec2 BoardScene::ScreenOf(const glm::vec3& worldPoint) const {
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

glm::vec2 BoardScene::ScreenOf(const engine::Component& item) const { return ScreenOf(item.transform().position()); }

glm::vec2 BoardScene::LanePoint(int index, float along) const {
    const glm::vec3 entry = lanes.at(static_cast<std::size_t>(index)).cell->transform().position();
    return ScreenOf(entry + glm::vec3(0.0f, 0.0f, along));
}

engine::SceneObject& BoardScene::AddLaneWall(int index, float along, const std::string& tag) {
    const glm::vec3 entry = lanes.at(static_cast<std::size_t>(index)).cell->transform().position();
    engine::SceneObject& wall = world.scene().CreateObject(tag);
    wall.tag(tag);
    wall.transform().position(entry + glm::vec3(0.0f, 0.5f, along));
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.size({3.0f, 2.0f, 0.5f});
    box.isTrigger(true);
    return wall;
}

void BoardScene::BuildCamera() {
    engine::SceneObject& object = world.scene().CreateObject("Main Camera");
    object.tag("MainCamera");
    object.transform().position({-1.0f, 30.0f, 4.0f});
    object.transform().rotation(engine::QuatFromEuler({90.0f, 0.0f, 0.0f}));  // looking straight down
    camera = object.AddComponent<engine::Camera>();
}

// A cell: a thin box on `layer`, its slot half a unit above it and a hidden marker.
game::GridBox& BoardScene::MakeCell(const std::string& name, engine::Transform* parent, const glm::vec3& position,
                                    int layer) {
    engine::SceneObject& object = world.scene().CreateObject(name, parent);
    object.layer(layer);
    object.transform().position(position);
    object.AddComponent<engine::BoxCollider>().size({1.8f, 0.1f, 1.8f});
    auto& cell = object.AddComponent<game::GridBox>();
    engine::SceneObject& slotObject = world.scene().CreateObject(name + "_Slot", &object.transform());
    slotObject.transform().localPosition({0.0f, 0.5f, 0.0f});
    cell.slot = slotObject.AddComponent<game::Slot>();
    engine::SceneObject& marker = world.scene().CreateObject(name + "_Highlight", &object.transform());
    marker.SetActive(false);
    cell._highlight = marker;
    return cell;
}

void BoardScene::BuildBoard() {
    engine::SceneObject& object = world.scene().CreateObject("Board");
    board = object.AddComponent<game::VehicleGridController>();
    for (int row = 0; row < Rows; ++row) {
        game::GridBoxes cells;
        for (int column = 0; column < Columns; ++column) {
            const glm::vec3 position{-6.0f + 2.0f * static_cast<float>(column), 0.0f,
                                     -2.0f + 2.0f * static_cast<float>(row)};
            cells.columns.emplace_back(MakeCell("Cell_" + std::to_string(row) + "_" + std::to_string(column),
                                                &object.transform(), position, GridBoxLayer));
        }
        board->grids.push_back(std::move(cells));
    }
}

BoardScene::Lane BoardScene::BuildLane(int index) {
    const float x = 2.0f + 3.0f * static_cast<float>(index);
    Lane lane;
    // The lane object is its own entry cell; its collider is not on the cell layer, so the board
    // never sees it.
    game::GridBox& cell = MakeCell("Lane" + std::to_string(index), nullptr, {x, 0.0f, -2.0f}, 0);
    cell.sceneObject().tag("CombatLine");
    lane.cell = cell;
    lane.highlight = cell._highlight;

    auto& path = world.scene().CreateObject("LanePath" + std::to_string(index)).AddComponent<engine::Path>();
    path.waypoints = {{x, 0.0f, 14.0f}, {x, 0.0f, 6.0f}, {x, 0.0f, -2.0f}};
    lane.path = path;

    // Filled while inactive, as a loaded scene is, so that the components wake up complete.
    engine::SceneObject& roadObject = world.scene().CreateObject("Road", &cell.transform());
    roadObject.SetActive(false);
    auto& road = roadObject.AddComponent<engine::RoadExtruder>();
    road.path = path;
    road.segmentWidth = 2.0f;
    road.segmentLayer = 0;  // the layer change moves it to "GameGrid"
    roadObject.AddComponent<game::SemgentLayerChange>()._segmentExtrusion = road;
    roadObject.SetActive(true);
    lane.road = road;
    return lane;
}

void BoardScene::BuildPathController() {
    paths = world.scene().CreateObject("PathController").AddComponent<game::PathController>();
    for (const Lane& lane : lanes) paths->_linePaths[lane.cell] = lane.path;
}

void BoardScene::BuildMergeData() {
    vehicleKind = std::make_unique<game::ItemType>();
    vehicleKind->name("Vehicle");
    for (int level = 1; level <= VehicleLevels; ++level) {
        auto data = std::make_unique<game::MergeData>();
        data->name("vehicle_" + std::to_string(level));
        data->level = level;
        data->ownType = vehicleKind.get();
        mergeData.push_back(std::move(data));
    }
    // Each level merges with its own kind into the next; the top level has an empty table.
    for (int level = 1; level < VehicleLevels; ++level) {
        MergeDataOf(level).mergeDictionary[engine::Ref<game::ItemType>(vehicleKind.get())] = &MergeDataOf(level + 1);
    }
}

// A vehicle as its prefab is: board input, movement and merging, the lane run (cart, wheels) and
// combat, every reference between them set. The components are added in the prefab's order.
game::Entity_Vehicle& BoardScene::MakeVehicleTemplate(int level) {
    engine::Scene& scene = world.templates();
    engine::SceneObject& root = scene.CreateObject(vehicleNames_.at(static_cast<std::size_t>(level - 1)));
    root.layer(EntityLayer);
    engine::BoxCollider& collider = AddTriggerBody(root);

    auto& input = root.AddComponent<game::InputController>();
    input.gridBoxLayer = MaskOf(GridBoxLayer);
    input.entityLayer = MaskOf(EntityLayer);
    auto& vehicle = root.AddComponent<game::Entity_Vehicle>();
    auto& movement = root.AddComponent<game::MovementController_Vehicle>();
    movement._gameAreaLayer = MaskOf(GameGridLayer);
    movement._rayBlockLayer = MaskOf(RayBlockLayer);
    movement._entity = vehicle;
    auto& merge = root.AddComponent<game::EntityMergeController>();
    merge._pooling = true;
    merge._entity = vehicle;

    auto& cart = root.AddComponent<engine::PathCart>();
    cart.enabled(false);
    auto& wheels = root.AddComponent<game::Rotation>();
    wheels._speed = WheelDegreesPerStep;
    wheels.enabled(false);
    auto& run = root.AddComponent<game::Vehicle_MovementOnLine>();
    run.enabled(false);
    auto& combat = root.AddComponent<game::Vehicle_Combat>();

    engine::SceneObject& gfx = AddModel(scene, root, wheels);
    engine::SceneObject& label = scene.CreateObject("Label", &root.transform());
    label.transform().localPosition({0.0f, 1.2f, 0.0f});
    engine::SceneObject& effect = scene.CreateObject("DestroyEffect", &root.transform());

    vehicle.type = static_cast<game::EntityType>(level - 1);
    vehicle.mergeable = true;
    vehicle.inputController = input;
    vehicle.movementController = movement;
    vehicle.mergeController = merge;
    vehicle.mergeData = &MergeDataOf(level);
    vehicle._gfx = gfx.transform();
    vehicle._lineMovement = run;
    vehicle._collider = collider;
    vehicle._levelText = label.AddComponent<engine::WorldText>();
    vehicle._defaultScale = BoardScale;

    run._vehicle = vehicle;
    run._vehicleWheelRotate = wheels;
    run._speed = VehicleLaneSpeed;
    run._vehicleGfx = gfx.transform();
    run._lineScale = LaneScale;
    run._cart = cart;
    run._pathOffSet = VehiclePathOffset;

    combat._maxHealt = VehicleMaxHealth;
    combat._entity = vehicle;
    combat._destroyEffect = effect;
    combat._destroyWallTag = DestroyWallTag;
    return vehicle;
}

void BoardScene::BuildVehicleTemplates() {
    for (int level = 1; level <= VehicleLevels; ++level) {
        game::Entity_Vehicle& vehicle = MakeVehicleTemplate(level);
        MergeDataOf(level).skinTemplate = vehicle;
        templates.emplace_back(vehicle);
    }
}

void BoardScene::BuildPools(int vehiclesPerPool) {
    pools = world.scene().CreateObject("Pools").AddComponent<game::Pool::PoolManager>();
    for (const engine::Ref<game::Entity_Vehicle>& vehicle : templates) {
        pools->CreateObjectPool<game::Entity>(vehicle->sceneObject().name(), vehicle->sceneObject(), vehiclesPerPool);
    }
}

void BoardScene::BuildStats() {
    engine::SceneObject& object = world.scene().CreateObject("Stats");
    object.SetActive(false);
    stats = object.AddComponent<game::StatsManager>();
    for (game::StatType type :
         {game::StatType::Killed_Enemies, game::StatType::Merged_Vehicles, game::StatType::Purchased_Vehicles}) {
        engine::SceneObject& row = world.scene().CreateObject("Row", &object.transform());
        auto& item = row.AddComponent<game::StatItem>();
        item._itemName = world.scene().CreateObject("Name", &row.transform()).AddComponent<engine::Text>();
        item._valueText = world.scene().CreateObject("Value", &row.transform()).AddComponent<engine::Text>();
        stats->statItems[type] = item;
    }
    object.SetActive(true);
}

void BoardScene::BuildVehicleController() {
    vehicles = world.scene().CreateObject("VehicleController").AddComponent<game::VehicleController>();
    vehicles->maxEntity = -1;  // no purchase limit
}

}  // namespace testkit
