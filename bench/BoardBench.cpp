// The board in play: 200 vehicles bought, merged and sent down three lanes by a scripted player, over
// about three simulated minutes, every gesture going through the pointer as a finger's would.
// Measures the frame cost and the heap allocations per frame once play has warmed up. Allocations in
// frames in which a pool had to make a new object, or handed one of its objects out for the first
// time, and in the frame after (its first frame: its components start and fill their listener
// lists for the first time), are reported apart: bringing a new pool object into play is the one
// allocation play is allowed.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <unordered_set>

#include <glm/vec2.hpp>

#include "bench/support/AllocationCounter.h"
#include "game/board/GridBox.h"
#include "game/stats/StatType.h"
#include "game/vehicles/Entity_Vehicle.h"
#include "testkit/BoardScene.h"

namespace {

using testkit::BoardScene;

constexpr int Rows = BoardScene::Rows;
constexpr int Columns = BoardScene::Columns;
constexpr int LaneCount = BoardScene::LaneCount;
constexpr int Levels = BoardScene::VehicleLevels;
// Vehicles of this level leave the board for a lane.
constexpr int LaneLevel = 3;
constexpr int Purchases = 200;
constexpr int PoolSize = 10;
constexpr int WarmUpFrames = 1200;     // 20 s: every kind of gesture and a full lane run
constexpr int MeasuredFrames = 10800;  // 3 min
// The destroy wall stands this far up each lane from its entry cell, two units short of the path's start.
constexpr float WallDistance = 16.0f;

// Every lane ends in a destroy wall, as the game's do, so that each run gives its vehicle back.
void AddDestroyWalls(BoardScene& scene) {
    for (int lane = 0; lane < LaneCount; ++lane) scene.AddLaneWall(lane, WallDistance, scene.destroyWallTag);
}

// Marks the pool objects out now; answers how many are out for the first time.
int MarkFirstLives(const BoardScene& scene, std::unordered_set<int>& seen) {
    int first = 0;
    for (int level = 1; level <= Levels; ++level) {
        for (const auto& vehicle : scene.PoolOf(level).ActiveObjects()) {
            if (vehicle && seen.insert(vehicle->GetInstanceID()).second) ++first;
        }
    }
    return first;
}

// Objects the pools have made so far, idle or out.
std::size_t PooledObjects(const BoardScene& scene) {
    std::size_t total = 0;
    for (int level = 1; level <= Levels; ++level) {
        const BoardScene::VehiclePool& pool = scene.PoolOf(level);
        total += pool.ActiveObjects().size() + pool.DeactiveObjects().size();
    }
    return total;
}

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
        const game::GridBox& cell = scene_.Cell(row, column);
        return BoardScene::IsFree(cell) ? nullptr : dynamic_cast<game::Entity_Vehicle*>(BoardScene::PlacedOn(cell));
    }

    void Drag(glm::vec2 from, glm::vec2 to) { scene_.script->Drag(from, to, DragFrames); }

    bool MergeAPair() {
        for (int a = 0; a < Rows * Columns; ++a) {
            game::Entity_Vehicle* first = On(a / Columns, a % Columns);
            if (!first || first->Level() >= Levels) continue;
            for (int b = a + 1; b < Rows * Columns; ++b) {
                game::Entity_Vehicle* second = On(b / Columns, b % Columns);
                if (!second || second->Level() != first->Level()) continue;
                Drag(scene_.ScreenOf(*second), scene_.ScreenOf(*first));
                return true;
            }
        }
        return false;
    }

    bool SendToLane(bool anyLevel) {
        for (int cell = 0; cell < Rows * Columns; ++cell) {
            game::Entity_Vehicle* vehicle = On(cell / Columns, cell % Columns);
            if (!vehicle || (!anyLevel && vehicle->Level() < LaneLevel)) continue;
            Drag(scene_.ScreenOf(*vehicle), scene_.LanePoint(laneDrops % LaneCount));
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
    BoardScene scene(PoolSize);
    AddDestroyWalls(scene);
    ScriptedPlayer player(scene);
    std::unordered_set<int> lived;
    lived.reserve(4 * Levels * PoolSize);
    for (int frame = 0; frame < WarmUpFrames; ++frame) {
        player.BeforeFrame();
        scene.world.Step();
        MarkFirstLives(scene, lived);
    }

    std::size_t allocations = 0;
    std::size_t framesWithAllocations = 0;
    std::size_t newObjectAllocations = 0;
    std::size_t poolObjectsMade = 0;
    std::size_t firstLives = 0;
    bool firstFrameOfNewObject = false;
    for (auto _ : state) {
        const std::size_t pooledBefore = PooledObjects(scene);
        const std::size_t before = engine_bench::AllocationCount();
        player.BeforeFrame();
        scene.world.Step();
        const std::size_t made = engine_bench::AllocationCount() - before;
        const std::size_t grown = PooledObjects(scene) - pooledBefore;
        const int newLives = MarkFirstLives(scene, lived);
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
    state.counters["merges"] = scene.StatCount(game::StatType::Merged_Vehicles);
    state.counters["lane_drops"] = player.laneDrops;
}

BENCHMARK(BoardPlay)->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
