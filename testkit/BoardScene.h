#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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

// A small level made in code, for tests and benchmarks: a camera looking down at a 3 x 3 board,
// two lanes beside it whose paths run from far away (their start) to the lane's entry cell next to
// the board (their end), pools of the five vehicle levels, the statistics rows, a path map and the
// vehicle purchase.
//
// Cell (row, column) stands at x = -6 + 2 column, z = -2 + 2 row; lane i runs along x = 2 + 3 i
// from z = 14 down to its entry cell at z = -2. Nothing has seen a frame when the constructor
// returns.
class BoardScene {
public:
    static constexpr int GridBoxLayer = 8;
    static constexpr int EntityLayer = 9;
    static constexpr int GameGridLayer = 10;
    static constexpr int RayBlockLayer = 11;

    static constexpr int Rows = 3;
    static constexpr int Columns = 3;
    static constexpr int LaneCount = 2;
    static constexpr int VehicleLevels = 5;
    static constexpr float VehicleMaxHealth = 3.0f;
    static constexpr float VehicleLaneSpeed = 4.0f;
    static constexpr float VehiclePathOffset = 1.5f;
    static constexpr float WheelDegreesPerStep = 12.0f;
    static constexpr glm::vec3 BoardScale{0.8f, 0.8f, 0.8f};
    static constexpr glm::vec3 LaneScale{1.5f, 1.5f, 1.5f};
    static constexpr const char* DestroyWallTag = "DestroyWall";

    using VehiclePool = game::Pool::ComponentPool<game::Entity>;

    // One lane: the object tagged "CombatLine" that is its entry cell, its path, and the road built
    // along the path by an extruder whose segments a SemgentLayerChange keeps on "GameGrid".
    struct Lane {
        engine::Ref<game::GridBox> cell;
        engine::Ref<engine::SceneObject> highlight;
        engine::Ref<engine::Path> path;
        engine::Ref<engine::RoadExtruder> road;
    };

    // Each vehicle pool starts with `vehiclesPerPool` idle clones.
    explicit BoardScene(int vehiclesPerPool);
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

    // Data assets outlive the world, as loaded assets do.
    std::unique_ptr<game::ItemType> vehicleKind;
    std::vector<std::unique_ptr<game::MergeData>> mergeData;
    engine::World world;
    engine::PointerScript* script = nullptr;  // a system of `world`, which owns it
    engine::Ref<engine::Camera> camera;
    engine::Ref<game::VehicleGridController> board;
    std::array<Lane, LaneCount> lanes{};
    engine::Ref<game::PathController> paths;
    std::vector<engine::Ref<game::Entity_Vehicle>> templates;
    engine::Ref<game::Pool::PoolManager> pools;
    engine::Ref<game::StatsManager> stats;
    engine::Ref<game::VehicleController> vehicles;

private:
    void BuildCamera();
    game::GridBox& MakeCell(const std::string& name, engine::Transform* parent, const glm::vec3& position, int layer);
    void BuildBoard();
    Lane BuildLane(int index);
    void BuildPathController();
    void BuildMergeData();
    game::Entity_Vehicle& MakeVehicleTemplate(int level);
    void BuildVehicleTemplates();
    void BuildPools(int vehiclesPerPool);
    void BuildStats();
    void BuildVehicleController();

    // Template and pool names, made once so that pool lookups in play allocate nothing.
    std::array<std::string, VehicleLevels> vehicleNames_;
};

}  // namespace testkit
