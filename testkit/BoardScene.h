#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/path/Path.h"
#include "engine/path/RoadExtruder.h"
#include "engine/scene/Camera.h"
#include "engine/scene/PointerScript.h"
#include "engine/time/World.h"
#include "game/board/Entity.h"
#include "game/board/GridBox.h"
#include "game/board/ItemType.h"
#include "game/board/MergeData.h"
#include "game/board/Slot.h"
#include "game/board/VehicleController.h"
#include "game/board/VehicleGridController.h"
#include "game/pool/ComponentPool.h"
#include "game/pool/PoolManager.h"
#include "game/stats/StatType.h"
#include "game/stats/StatsManager.h"
#include "game/vehicles/Entity_Vehicle.h"
#include "game/vehicles/PathController.h"

namespace testkit {

// The shipped board in play, for tests and benchmarks: the board prefab (3 x 3 cells in front of
// three lanes, the purchase, the path map) and the five vehicle prefabs loaded from assets/, as the
// game loads them, with the camera where the game scene puts it, pools of the five vehicle levels
// and the statistics rows. What is tested and benchmarked is what ships; a test that needs other
// values changes the loaded vehicle templates through `TemplateOverrides` before any copy is made.
//
// Lane i is the board's Lanes/Lane<i>: its entry cell (the lane object) stands at the lane's near
// end, its path runs from far up the lane (its start) down to the entry (its end). Nothing has seen
// a frame when the constructor returns.
class BoardScene {
public:
    // The project's layer table, as assets/project.json names it (checked on construction).
    static constexpr int EntityLayer = 1;
    static constexpr int GridBoxLayer = 2;
    static constexpr int GameGridLayer = 3;
    static constexpr int RayBlockLayer = 8;  // "UI": what blocks a vehicle's lane ray

    static constexpr int Rows = 3;
    static constexpr int Columns = 3;
    static constexpr int LaneCount = 3;
    static constexpr int VehicleLevels = 5;

    using VehiclePool = game::Pool::ComponentPool<game::Entity>;
    // Runs on the loaded vehicle templates before the pools copy them.
    using TemplateOverrides = std::function<void(BoardScene&)>;

    // One lane: the object tagged "CombatLine" that is its entry cell, its path, and the road built
    // along the path by an extruder whose segments a SemgentLayerChange keeps on "GameGrid".
    struct Lane {
        engine::Ref<game::GridBox> cell;
        engine::Ref<engine::SceneObject> highlight;
        engine::Ref<engine::Path> path;
        engine::Ref<engine::RoadExtruder> road;
    };

    // Each vehicle pool starts with `vehiclesPerPool` idle clones.
    explicit BoardScene(int vehiclesPerPool, const TemplateOverrides& overrides = {});
    // Clears the process-wide events and layer names the scene touched, for the next scene.
    ~BoardScene();
    BoardScene(const BoardScene&) = delete;
    BoardScene& operator=(const BoardScene&) = delete;

    game::GridBox& Cell(int row, int column) const { return *board->GetGrid(row, column); }
    static game::Slot& SlotOf(const game::GridBox& cell) { return *cell.slot; }
    static bool IsFree(const game::GridBox& cell) { return cell.slot->isAvailable; }
    static game::Entity* PlacedOn(const game::GridBox& cell) { return cell.slot->PlacedItem.Get(); }
    game::MergeData& MergeDataOf(int level) const { return *mergeData.at(static_cast<std::size_t>(level - 1)); }
    int StatCount(game::StatType type) const { return stats->statItems.Find(type)->counter; }
    // A component of the vehicle template of `level`.
    template <class T>
    T& TemplatePart(int level) const {
        return *templates.at(static_cast<std::size_t>(level - 1))->GetComponent<T>();
    }

    // The pool of vehicles of `level`, and how many of them are idle there or out in play.
    const VehiclePool& PoolOf(int level) const;
    int IdleInPool(int level) const { return static_cast<int>(PoolOf(level).DeactiveObjects().size()); }
    int OutOfPool(int level) const { return static_cast<int>(PoolOf(level).ActiveObjects().size()); }

    // Screen pixels of a world point or of an object's position, as the camera sees them now.
    glm::vec2 ScreenOf(const glm::vec3& worldPoint) const;
    glm::vec2 ScreenOf(const engine::Component& item) const;
    // A point on lane `index`'s road, `along` units up the lane from its entry cell.
    glm::vec2 LanePoint(int index, float along = 6.0f) const;

    // A trigger across lane `index`, `along` units up from its entry cell, tagged (and named) `tag`.
    engine::SceneObject& AddLaneWall(int index, float along, const std::string& tag);

    // Buys one vehicle of `level` through the board's VehicleController and lets it see its first
    // frame; throws when the purchase is refused (a full board).
    game::Entity_Vehicle& Buy(int level = 1);

    engine::World world;
    // The game's assets; it goes before the world, as in the game.
    std::unique_ptr<engine::AssetDatabase> assets;
    engine::PointerScript* script = nullptr;  // a system of `world`, which owns it
    engine::Ref<engine::Camera> camera;
    engine::Ref<game::VehicleGridController> board;
    std::array<Lane, LaneCount> lanes{};
    engine::Ref<game::PathController> paths;
    // Loaded with the vehicle prefabs; owned by `assets`.
    std::vector<game::MergeData*> mergeData;
    std::vector<engine::Ref<game::Entity_Vehicle>> templates;
    engine::Ref<game::Pool::PoolManager> pools;
    engine::Ref<game::StatsManager> stats;
    engine::Ref<game::VehicleController> vehicles;

    // The level-1 vehicle as loaded (after the overrides), for tests that follow one vehicle.
    float vehicleMaxHealth = 0.0f;
    float vehicleLaneSpeed = 0.0f;
    float vehiclePathOffset = 0.0f;
    float wheelDegreesPerStep = 0.0f;
    glm::vec3 boardScale{1.0f};
    glm::vec3 laneScale{1.0f};
    std::string destroyWallTag;

private:
    void LoadProject();
    engine::SceneObject& LoadPrefab(const std::string& path);
    void BuildCamera();
    void LoadVehicleTemplates();
    void ReadVehicleValues();
    void BuildPools(int vehiclesPerPool);
    void LoadBoard();
    void BuildStats();

    // Template and pool names, made once so that pool lookups in play allocate nothing.
    std::array<std::string, VehicleLevels> vehicleNames_;
};

}  // namespace testkit
