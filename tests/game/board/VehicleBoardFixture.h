#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/path/Path.h"
#include "engine/path/PathCart.h"
#include "engine/path/RoadExtruder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/PointerInput.h"
#include "engine/scene/PointerScript.h"
#include "engine/scene/Screen.h"
#include "engine/time/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/board/EntityMergeController.h"
#include "game/board/GridBox.h"
#include "game/board/InputController.h"
#include "game/board/ItemType.h"
#include "game/board/MergeData.h"
#include "game/board/MovementController_Vehicle.h"
#include "game/board/Slot.h"
#include "game/board/VehicleController.h"
#include "game/board/VehicleGridController.h"
#include "game/level/LevelAdjustor.h"
#include "game/pool/PoolManager.h"
#include "game/stats/StatItem.h"
#include "game/stats/StatsManager.h"
#include "game/vehicles/Entity_Vehicle.h"
#include "game/vehicles/PathController.h"
#include "game/vehicles/Rotation.h"
#include "game/vehicles/SemgentLayerChange.h"
#include "game/vehicles/Vehicle_Combat.h"
#include "game/vehicles/Vehicle_MovementOnLine.h"

namespace board_test {

// The layers the little board scene uses.
inline constexpr int GridBoxLayer = 8;
inline constexpr int EntityLayer = 9;
inline constexpr int GameGridLayer = 10;
inline constexpr int RayBlockLayer = 11;

inline constexpr int VehicleLevels = 5;
inline constexpr float VehicleMaxHealth = 3.0f;
inline constexpr float VehicleLaneSpeed = 4.0f;
inline constexpr float VehiclePathOffset = 1.5f;
inline constexpr float WheelDegreesPerStep = 12.0f;
inline constexpr glm::vec3 BoardScale{0.8f, 0.8f, 0.8f};
inline constexpr glm::vec3 LaneScale{1.5f, 1.5f, 1.5f};
inline constexpr const char* DestroyWallTag = "DestroyWall";

// One lane: the object tagged "CombatLine" that is its entry cell, its path, and the road built
// along the path by an extruder whose segments a SemgentLayerChange keeps on "GameGrid".
struct Lane {
    game::GridBox* cell = nullptr;
    engine::SceneObject* highlight = nullptr;
    engine::Path* path = nullptr;
    engine::RoadExtruder* road = nullptr;
};

// A small level made in code: a camera looking down at a 3 x 3 board, two lanes beside it whose
// paths run from far away (their start) to the lane's entry cell next to the board (their end),
// pools of the five vehicle levels, the statistics rows, a path map and the vehicle purchase.
//
// Cell (row, column) stands at x = -6 + 2 column, z = -2 + 2 row; lane i runs along x = 2 + 3 i
// from z = 14 down to its entry cell at z = -2.
class VehicleBoardFixture : public ::testing::Test {
protected:
    VehicleBoardFixture() {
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
        for (int i = 0; i < static_cast<int>(lanes.size()); ++i) lanes[static_cast<std::size_t>(i)] = BuildLane(i);
        BuildPathController();
        BuildMergeData();
        BuildVehicleTemplates();
        BuildPools();
        BuildStats();
        BuildVehicleController();
    }

    ~VehicleBoardFixture() override {
        game::LevelAdjustor::LevelDisposed.Clear();
        game::LevelAdjustor::LevelCreated.Clear();
        game::EntityMergeController::OnEntityCreated.Clear();
        engine::Layers::Reset();
    }

    // --- the scene -----------------------------------------------------------------------------

    void BuildCamera() {
        engine::SceneObject& object = world.scene().CreateObject("Main Camera");
        object.tag("MainCamera");
        object.transform().position({-1.0f, 30.0f, 4.0f});
        object.transform().rotation(engine::QuatFromEuler({90.0f, 0.0f, 0.0f}));  // looking straight down
        camera = &object.AddComponent<engine::Camera>();
    }

    static glm::vec3 CellPosition(int row, int column) { return {-6.0f + 2.0f * column, 0.0f, -2.0f + 2.0f * row}; }

    // A cell: a thin box on the GridBox layer, its slot half a unit above it and a hidden marker.
    game::GridBox& MakeCell(const std::string& name, engine::Transform* parent, const glm::vec3& position, int layer) {
        engine::SceneObject& object = world.scene().CreateObject(name, parent);
        object.layer(layer);
        object.transform().position(position);
        auto& collider = object.AddComponent<engine::BoxCollider>();
        collider.size({1.8f, 0.1f, 1.8f});
        auto& cell = object.AddComponent<game::GridBox>();
        engine::SceneObject& slotObject = world.scene().CreateObject(name + "_Slot", &object.transform());
        slotObject.transform().localPosition({0.0f, 0.5f, 0.0f});
        cell.slot = slotObject.AddComponent<game::Slot>();
        engine::SceneObject& marker = world.scene().CreateObject(name + "_Highlight", &object.transform());
        marker.SetActive(false);
        cell._highlight = marker;
        return cell;
    }

    void BuildBoard() {
        engine::SceneObject& object = world.scene().CreateObject("Board");
        board = &object.AddComponent<game::VehicleGridController>();
        for (int row = 0; row < 3; ++row) {
            game::GridBoxes cells;
            for (int column = 0; column < 3; ++column) {
                game::GridBox& cell = MakeCell("Cell_" + std::to_string(row) + "_" + std::to_string(column),
                                               &object.transform(), CellPosition(row, column), GridBoxLayer);
                cells.columns.emplace_back(cell);
            }
            board->grids.push_back(std::move(cells));
        }
    }

    Lane BuildLane(int index) {
        const float x = 2.0f + 3.0f * static_cast<float>(index);
        Lane lane;
        // The lane object is its own entry cell; its collider is not on the cell layer, so the board
        // never sees it.
        lane.cell = &MakeCell("Lane" + std::to_string(index), nullptr, {x, 0.0f, -2.0f}, 0);
        lane.cell->sceneObject().tag("CombatLine");
        lane.highlight = lane.cell->_highlight.Get();

        engine::SceneObject& pathObject = world.scene().CreateObject("LanePath" + std::to_string(index));
        lane.path = &pathObject.AddComponent<engine::Path>();
        lane.path->waypoints = {{x, 0.0f, 14.0f}, {x, 0.0f, 6.0f}, {x, 0.0f, -2.0f}};

        // Filled while inactive, as a loaded scene is, so that the components wake up complete.
        engine::SceneObject& roadObject = world.scene().CreateObject("Road", &lane.cell->transform());
        roadObject.SetActive(false);
        lane.road = &roadObject.AddComponent<engine::RoadExtruder>();
        lane.road->path = lane.path;
        lane.road->segmentWidth = 2.0f;
        lane.road->segmentLayer = 0;  // the layer change moves it to "GameGrid"
        roadObject.AddComponent<game::SemgentLayerChange>()._segmentExtrusion = lane.road;
        roadObject.SetActive(true);
        return lane;
    }

    void BuildPathController() {
        engine::SceneObject& object = world.scene().CreateObject("PathController");
        paths = &object.AddComponent<game::PathController>();
        for (const Lane& lane : lanes) paths->_linePaths[engine::Ref<game::GridBox>(lane.cell)] = lane.path;
    }

    void BuildMergeData() {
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
            MergeDataOf(level).mergeDictionary[engine::Ref<game::ItemType>(vehicleKind.get())] =
                &MergeDataOf(level + 1);
        }
    }

    game::Entity_Vehicle& MakeVehicleTemplate(int level) {
        engine::Scene& scene = world.templates();
        engine::SceneObject& root = scene.CreateObject("Vehicle_" + std::to_string(level));
        root.layer(EntityLayer);
        auto& collider = root.AddComponent<engine::BoxCollider>();
        collider.size({1.0f, 1.0f, 1.6f});
        collider.isTrigger(true);
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.isKinematic(true);
        body.useGravity(false);

        auto& input = root.AddComponent<game::InputController>();
        input.gridBoxLayer = engine::LayerMask{1u << GridBoxLayer};
        input.entityLayer = engine::LayerMask{1u << EntityLayer};

        auto& vehicle = root.AddComponent<game::Entity_Vehicle>();
        auto& movement = root.AddComponent<game::MovementController_Vehicle>();
        movement._gameAreaLayer = engine::LayerMask{1u << GameGridLayer};
        movement._rayBlockLayer = engine::LayerMask{1u << RayBlockLayer};
        auto& merge = root.AddComponent<game::EntityMergeController>();
        merge._pooling = true;
        auto& cart = root.AddComponent<engine::PathCart>();
        cart.enabled(false);
        auto& wheels = root.AddComponent<game::Rotation>();
        wheels._speed = WheelDegreesPerStep;
        wheels.enabled(false);
        auto& run = root.AddComponent<game::Vehicle_MovementOnLine>();
        run.enabled(false);
        auto& combat = root.AddComponent<game::Vehicle_Combat>();

        engine::SceneObject& gfx = scene.CreateObject("Gfx", &root.transform());
        gfx.AddComponent<engine::MeshRenderer>();
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& wheel = scene.CreateObject("Wheel" + std::to_string(i), &gfx.transform());
            wheel.transform().localPosition({i == 0 ? -0.5f : 0.5f, -0.3f, 0.0f});
            wheels._wheels.emplace_back(wheel.transform());
        }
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
        movement._entity = vehicle;
        merge._entity = vehicle;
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

    void BuildVehicleTemplates() {
        for (int level = 1; level <= VehicleLevels; ++level) {
            game::Entity_Vehicle& vehicle = MakeVehicleTemplate(level);
            MergeDataOf(level).skinTemplate = vehicle;
            templates.push_back(&vehicle);
        }
    }

    void BuildPools() {
        engine::SceneObject& object = world.scene().CreateObject("Pools");
        pools = &object.AddComponent<game::Pool::PoolManager>();
        for (game::Entity_Vehicle* vehicle : templates) {
            pools->CreateObjectPool<game::Entity>(vehicle->sceneObject().name(), vehicle->sceneObject(),
                                                  InitialPoolSize);
        }
    }

    void BuildStats() {
        engine::SceneObject& object = world.scene().CreateObject("Stats");
        object.SetActive(false);
        stats = &object.AddComponent<game::StatsManager>();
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

    void BuildVehicleController() {
        engine::SceneObject& object = world.scene().CreateObject("VehicleController");
        vehicles = &object.AddComponent<game::VehicleController>();
        vehicles->maxEntity = -1;
    }

    // --- helpers -------------------------------------------------------------------------------

    game::MergeData& MergeDataOf(int level) { return *mergeData[static_cast<std::size_t>(level - 1)]; }
    game::GridBox& Cell(int row, int column) { return *board->GetGrid(row, column); }
    game::Slot& SlotOf(game::GridBox& cell) { return *cell.slot; }
    bool IsFree(game::GridBox& cell) { return cell.slot->isAvailable; }
    game::Entity* PlacedOn(game::GridBox& cell) { return cell.slot->PlacedItem.Get(); }
    int StatCount(game::StatType type) const { return stats->statItems.Find(type)->counter; }

    // Buys one vehicle of `level` and lets it see its first frame.
    game::Entity_Vehicle& Buy(int level = 1) {
        vehicles->VehicleType(static_cast<game::EntityType>(level - 1));
        EXPECT_TRUE(vehicles->CreateEntity());
        auto* bought = dynamic_cast<game::Entity_Vehicle*>(vehicles->entityList.back().Get());
        world.Step();
        return *bought;
    }

    glm::vec2 ScreenOf(const glm::vec3& worldPoint) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
        return {screen.x, screen.y};
    }
    glm::vec2 ScreenOf(const game::GridBox& cell) const { return ScreenOf(cell.transform().position()); }
    glm::vec2 ScreenOf(const engine::Component& item) const { return ScreenOf(item.transform().position()); }
    // A point on lane i's road, `along` units up the lane from its entry cell.
    glm::vec2 LanePoint(int index, float along = 6.0f) const {
        const glm::vec3 entry = lanes[static_cast<std::size_t>(index)].cell->transform().position();
        return ScreenOf(entry + glm::vec3(0.0f, 0.0f, along));
    }

    // Runs the pointer script to its end.
    void RunScript() { world.StepFrames(script->framesLeft()); }
    void Drag(glm::vec2 from, glm::vec2 to, int moveFrames = 4) {
        script->Drag(from, to, moveFrames);
        RunScript();
    }
    void DragOnto(const engine::Component& item, const game::GridBox& target) {
        Drag(ScreenOf(item), ScreenOf(target));
    }

    int IdleInPool(int level) const {
        const auto& entry = pools->EntityItemPools().find("Vehicle_" + std::to_string(level))->second;
        return static_cast<int>(
            dynamic_cast<const game::Pool::ComponentPool<game::Entity>&>(*entry).DeactiveObjects().size());
    }
    int OutOfPool(int level) const {
        const auto& entry = pools->EntityItemPools().find("Vehicle_" + std::to_string(level))->second;
        return static_cast<int>(
            dynamic_cast<const game::Pool::ComponentPool<game::Entity>&>(*entry).ActiveObjects().size());
    }

    static constexpr int InitialPoolSize = 4;

    // Data assets outlive the world, as loaded assets do.
    std::unique_ptr<game::ItemType> vehicleKind;
    std::vector<std::unique_ptr<game::MergeData>> mergeData;
    engine::World world;
    engine::PointerScript* script = nullptr;
    engine::Camera* camera = nullptr;
    game::VehicleGridController* board = nullptr;
    std::array<Lane, 2> lanes{};
    game::PathController* paths = nullptr;
    std::vector<game::Entity_Vehicle*> templates;
    game::Pool::PoolManager* pools = nullptr;
    game::StatsManager* stats = nullptr;
    game::VehicleController* vehicles = nullptr;
};

}  // namespace board_test
