// The board in play: 200 vehicles bought, merged and sent down two lanes by a scripted player, over
// about three simulated minutes, every gesture going through the pointer as a finger's would.
// Measures the frame cost and the heap allocations per frame once play has warmed up. Allocations in
// frames in which a pool had to make a new object, or handed one of its objects out for the first
// time, and in the frame after (its first frame: its components start and fill their listener
// lists for the first time), are reported apart: bringing a new pool object into play is the one
// allocation play is allowed.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "bench/support/AllocationCounter.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/path/Path.h"
#include "engine/path/PathCart.h"
#include "engine/path/RoadExtruder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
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

namespace {

constexpr int GridBoxLayer = 8;
constexpr int EntityLayer = 9;
constexpr int GameGridLayer = 10;
constexpr int Rows = 3;
constexpr int Columns = 3;
constexpr int LaneCount = 2;
constexpr int Levels = 5;
// Vehicles of this level leave the board for a lane.
constexpr int LaneLevel = 3;
constexpr int Purchases = 200;
constexpr int PoolSize = 10;
constexpr int WarmUpFrames = 1200;     // 20 s: every kind of gesture and a full lane run
constexpr int MeasuredFrames = 10800;  // 3 min
constexpr const char* WallTag = "DestroyWall";

// A level like the game's: a camera over a 3 x 3 board, two lanes whose roads are extruded along
// their paths and end in a destroy wall, pools of the five vehicle levels, statistics, a purchase.
class BoardScene {
public:
    BoardScene() {
        engine::Screen::SetSize(1080, 1920);
        engine::Layers::SetName(GridBoxLayer, "GridBox");
        engine::Layers::SetName(EntityLayer, "Entity");
        engine::Layers::SetName(GameGridLayer, "GameGrid");
        engine::PhysicsWorld::Of(world);
        engine::TweenRunner::Of(world);
        script = &engine::PointerScript::Of(world);
        BuildCamera();
        BuildBoard();
        BuildLanes();
        BuildVehicles();
        BuildStats();
        vehicles = &world.scene().CreateObject("VehicleController").AddComponent<game::VehicleController>();
        vehicles->maxEntity = -1;
    }
    ~BoardScene() {
        game::LevelAdjustor::LevelDisposed.Clear();
        engine::Layers::Reset();
    }

    glm::vec2 ScreenOf(const glm::vec3& point) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }

    // Marks the pool objects out now; answers how many are out for the first time.
    int MarkFirstLives(std::unordered_set<int>& seen) const {
        int first = 0;
        for (const auto& [itemType, pool] : pools->EntityItemPools()) {
            const auto& typed = dynamic_cast<const game::Pool::ComponentPool<game::Entity>&>(*pool);
            for (const auto& vehicle : typed.ActiveObjects()) {
                if (vehicle && seen.insert(vehicle->GetInstanceID()).second) ++first;
            }
        }
        return first;
    }

    // Objects the pools have made so far, idle or out.
    std::size_t PooledObjects() const {
        std::size_t total = 0;
        for (const auto& [itemType, pool] : pools->EntityItemPools()) {
            const auto& typed = dynamic_cast<const game::Pool::ComponentPool<game::Entity>&>(*pool);
            total += typed.ActiveObjects().size() + typed.DeactiveObjects().size();
        }
        return total;
    }

    std::unique_ptr<game::ItemType> kind = std::make_unique<game::ItemType>();
    std::vector<std::unique_ptr<game::MergeData>> mergeData;
    engine::World world;
    engine::PointerScript* script = nullptr;
    engine::Camera* camera = nullptr;
    game::VehicleGridController* board = nullptr;
    std::array<game::GridBox*, LaneCount> laneCells{};
    game::Pool::PoolManager* pools = nullptr;
    game::StatsManager* stats = nullptr;
    game::VehicleController* vehicles = nullptr;

private:
    void BuildCamera() {
        engine::SceneObject& object = world.scene().CreateObject("Main Camera");
        object.tag("MainCamera");
        object.transform().position({-1.0f, 30.0f, 4.0f});
        object.transform().rotation(engine::QuatFromEuler({90.0f, 0.0f, 0.0f}));
        camera = &object.AddComponent<engine::Camera>();
    }

    game::GridBox& MakeCell(const std::string& name, const glm::vec3& position, int layer) {
        engine::SceneObject& object = world.scene().CreateObject(name);
        object.layer(layer);
        object.transform().position(position);
        object.AddComponent<engine::BoxCollider>().size({1.8f, 0.1f, 1.8f});
        auto& cell = object.AddComponent<game::GridBox>();
        engine::SceneObject& slot = world.scene().CreateObject(name + "_Slot", &object.transform());
        slot.transform().localPosition({0.0f, 0.5f, 0.0f});
        cell.slot = slot.AddComponent<game::Slot>();
        engine::SceneObject& marker = world.scene().CreateObject(name + "_Highlight", &object.transform());
        marker.SetActive(false);
        cell._highlight = marker;
        return cell;
    }

    void BuildBoard() {
        board = &world.scene().CreateObject("Board").AddComponent<game::VehicleGridController>();
        for (int row = 0; row < Rows; ++row) {
            game::GridBoxes cells;
            for (int column = 0; column < Columns; ++column) {
                cells.columns.emplace_back(
                    MakeCell("Cell", {-6.0f + 2.0f * column, 0.0f, -2.0f + 2.0f * row}, GridBoxLayer));
            }
            board->grids.push_back(std::move(cells));
        }
    }

    void BuildLanes() {
        auto& paths = world.scene().CreateObject("PathController").AddComponent<game::PathController>();
        for (int i = 0; i < LaneCount; ++i) {
            const float x = 2.0f + 3.0f * static_cast<float>(i);
            game::GridBox& cell = MakeCell("Lane", {x, 0.0f, -2.0f}, 0);
            cell.sceneObject().tag("CombatLine");
            laneCells[static_cast<std::size_t>(i)] = &cell;
            auto& path = world.scene().CreateObject("LanePath").AddComponent<engine::Path>();
            path.waypoints = {{x, 0.0f, 14.0f}, {x, 0.0f, 6.0f}, {x, 0.0f, -2.0f}};
            paths._linePaths[engine::Ref<game::GridBox>(&cell)] = path;

            engine::SceneObject& road = world.scene().CreateObject("Road", &cell.transform());
            road.SetActive(false);
            auto& extruder = road.AddComponent<engine::RoadExtruder>();
            extruder.path = path;
            extruder.segmentWidth = 2.0f;
            road.AddComponent<game::SemgentLayerChange>()._segmentExtrusion = extruder;
            road.SetActive(true);

            engine::SceneObject& wall = world.scene().CreateObject(WallTag);
            wall.tag(WallTag);
            wall.transform().position({x, 0.5f, 12.0f});
            auto& box = wall.AddComponent<engine::BoxCollider>();
            box.size({3.0f, 2.0f, 0.5f});
            box.isTrigger(true);
        }
    }

    game::Entity_Vehicle& MakeTemplate(int level) {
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
        auto& merge = root.AddComponent<game::EntityMergeController>();
        merge._pooling = true;
        auto& cart = root.AddComponent<engine::PathCart>();
        cart.enabled(false);
        auto& wheels = root.AddComponent<game::Rotation>();
        wheels._speed = 12.0f;
        wheels.enabled(false);
        auto& run = root.AddComponent<game::Vehicle_MovementOnLine>();
        run.enabled(false);
        auto& combat = root.AddComponent<game::Vehicle_Combat>();

        engine::SceneObject& gfx = scene.CreateObject("Gfx", &root.transform());
        gfx.AddComponent<engine::MeshRenderer>();
        for (int i = 0; i < 4; ++i) {
            wheels._wheels.emplace_back(scene.CreateObject("Wheel", &gfx.transform()).transform());
        }
        engine::SceneObject& label = scene.CreateObject("Label", &root.transform());

        vehicle.type = static_cast<game::EntityType>(level - 1);
        vehicle.mergeable = true;
        vehicle.inputController = input;
        vehicle.movementController = movement;
        vehicle.mergeController = merge;
        vehicle.mergeData = mergeData[static_cast<std::size_t>(level - 1)].get();
        vehicle._gfx = gfx.transform();
        vehicle._lineMovement = run;
        vehicle._collider = collider;
        vehicle._levelText = label.AddComponent<engine::WorldText>();
        vehicle._defaultScale = {0.8f, 0.8f, 0.8f};
        movement._entity = vehicle;
        merge._entity = vehicle;
        run._vehicle = vehicle;
        run._vehicleWheelRotate = wheels;
        run._speed = 4.0f;
        run._vehicleGfx = gfx.transform();
        run._lineScale = {1.2f, 1.2f, 1.2f};
        run._cart = cart;
        run._pathOffSet = 1.5f;
        combat._maxHealt = 3.0f;
        combat._entity = vehicle;
        combat._destroyWallTag = WallTag;
        return vehicle;
    }

    void BuildVehicles() {
        for (int level = 1; level <= Levels; ++level) {
            auto data = std::make_unique<game::MergeData>();
            data->level = level;
            data->ownType = kind.get();
            mergeData.push_back(std::move(data));
        }
        for (int level = 1; level < Levels; ++level) {
            mergeData[static_cast<std::size_t>(level - 1)]->mergeDictionary[engine::Ref<game::ItemType>(kind.get())] =
                mergeData[static_cast<std::size_t>(level)].get();
        }
        pools = &world.scene().CreateObject("Pools").AddComponent<game::Pool::PoolManager>();
        for (int level = 1; level <= Levels; ++level) {
            game::Entity_Vehicle& vehicle = MakeTemplate(level);
            mergeData[static_cast<std::size_t>(level - 1)]->skinTemplate = vehicle;
            pools->CreateObjectPool<game::Entity>(vehicle.sceneObject().name(), vehicle.sceneObject(), PoolSize);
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
};

// Plays the board between frames, one gesture at a time, as a player would: merge any pair of
// equal vehicles, send a vehicle of the lane level (or any when the board is full) down the next
// lane, otherwise buy.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(BoardScene& scene) : scene_(scene) {}

    void BeforeFrame() {
        if (!scene_.script->IsDone()) return;
        if (pause_ > 0) {
            --pause_;
            return;
        }
        if (MergeAPair() || SendToLane(false) || Buy() || SendToLane(true)) pause_ = PauseFrames;
    }

    int purchases = 0;
    int laneDrops = 0;

private:
    static constexpr int PauseFrames = 20;
    static constexpr int DragFrames = 12;

    game::Entity_Vehicle* On(int row, int column) const {
        const game::Slot* slot = scene_.board->GetGrid(row, column)->slot.Get();
        return slot->isAvailable ? nullptr : dynamic_cast<game::Entity_Vehicle*>(slot->PlacedItem.Get());
    }

    void Drag(const glm::vec3& from, const glm::vec3& to) {
        scene_.script->Drag(scene_.ScreenOf(from), scene_.ScreenOf(to), DragFrames);
    }

    bool MergeAPair() {
        for (int a = 0; a < Rows * Columns; ++a) {
            game::Entity_Vehicle* first = On(a / Columns, a % Columns);
            if (!first || first->Level() >= Levels) continue;
            for (int b = a + 1; b < Rows * Columns; ++b) {
                game::Entity_Vehicle* second = On(b / Columns, b % Columns);
                if (!second || second->Level() != first->Level()) continue;
                Drag(second->transform().position(), first->transform().position());
                return true;
            }
        }
        return false;
    }

    bool SendToLane(bool anyLevel) {
        for (int cell = 0; cell < Rows * Columns; ++cell) {
            game::Entity_Vehicle* vehicle = On(cell / Columns, cell % Columns);
            if (!vehicle || (!anyLevel && vehicle->Level() < LaneLevel)) continue;
            const game::GridBox& lane = *scene_.laneCells[static_cast<std::size_t>(laneDrops % LaneCount)];
            Drag(vehicle->transform().position(), lane.transform().position() + glm::vec3(0.0f, 0.0f, 6.0f));
            ++laneDrops;
            return true;
        }
        return false;
    }

    bool Buy() {
        if (purchases >= Purchases || !scene_.vehicles->CreateEntity()) return false;
        ++purchases;
        return true;
    }

    BoardScene& scene_;
    int pause_ = 0;
};

void BoardPlay(benchmark::State& state) {
    BoardScene scene;
    ScriptedPlayer player(scene);
    std::unordered_set<int> lived;
    lived.reserve(4 * Levels * PoolSize);
    for (int frame = 0; frame < WarmUpFrames; ++frame) {
        player.BeforeFrame();
        scene.world.Step();
        scene.MarkFirstLives(lived);
    }

    std::size_t allocations = 0;
    std::size_t framesWithAllocations = 0;
    std::size_t newObjectAllocations = 0;
    std::size_t poolObjectsMade = 0;
    std::size_t firstLives = 0;
    bool firstFrameOfNewObject = false;
    for (auto _ : state) {
        const std::size_t pooledBefore = scene.PooledObjects();
        const std::size_t before = engine_bench::AllocationCount();
        player.BeforeFrame();
        scene.world.Step();
        const std::size_t made = engine_bench::AllocationCount() - before;
        const std::size_t grown = scene.PooledObjects() - pooledBefore;
        const int newLives = scene.MarkFirstLives(lived);
        const bool bringsNewObject = grown > 0 || newLives > 0 || firstFrameOfNewObject;
        firstFrameOfNewObject = grown > 0 || newLives > 0;
        if (bringsNewObject) {
            poolObjectsMade += grown;
            firstLives += static_cast<std::size_t>(newLives);
            newObjectAllocations += made;
        } else {
            allocations += made;
            if (made > 0) ++framesWithAllocations;
        }
    }

    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["frames_with_allocations"] = static_cast<double>(framesWithAllocations);
    state.counters["pool_objects_made"] = static_cast<double>(poolObjectsMade);
    state.counters["first_lives"] = static_cast<double>(firstLives);
    state.counters["new_object_allocations"] = static_cast<double>(newObjectAllocations);
    state.counters["purchases"] = player.purchases;
    state.counters["merges"] = scene.stats->statItems.Find(game::StatType::Merged_Vehicles)->counter;
    state.counters["lane_drops"] = player.laneDrops;
}

BENCHMARK(BoardPlay)->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
