#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/path/Path.h"
#include "game/board/GridBox.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "testkit/EnemyScene.h"
#include "testkit/SteadyScene.h"

namespace testkit {

// Zombies and vehicles in steady play, for the stress benchmark and the steady-play checks: eight
// long lanes beside the board, a crowd of the shipped zombies walking down them and vehicles of
// every level dropped onto them and driving up, crushing and being destroyed. Between frames the
// scene keeps its load: zombies that died and went back to their pools, or reached the end of their
// path, are replaced at the far end; vehicles that left play are replaced by new drops. Nothing
// ends the level.
class EnemyPlay final : public SteadyScene {
public:
    static constexpr int Lanes = 8;

    struct Load {
        int zombies = 2000;
        int vehicles = 500;
        float laneLength = 600.0f;
        // Replacements made in one frame, at most.
        int zombiesPerFrame = 40;
        int vehiclesPerFrame = 4;
    };

    explicit EnemyPlay(Load load);

    engine::World& world() override { return scene.world; }
    // Keeps the load for the coming frame.
    void BeforeFrame() override;
    // Objects made by every pool so far, idle or out.
    std::size_t PooledObjectsMade() const override;
    // Different pooled objects that have been out so far (not part of a frame: it allocates).
    std::size_t PooledObjectsThatLived() override;
    std::vector<std::pair<std::string, int>> PlayCounts() const override;

    EnemyScene scene;

    int ZombiesOut() const;
    int VehiclesOut() const;
    int PartsOut() const { return scene.PartsOut(); }
    // Objects the zombie and the vehicle pools have made so far, idle or out.
    int ZombiesMade() const;
    int VehiclesMade() const;
    int kills = 0;
    int zombiesSpawned = 0;
    int zombiesAtPathEnd = 0;
    int vehicleDrops = 0;

private:
    struct LongLane {
        engine::Ref<game::GridBox> cell;
        engine::Ref<engine::Path> path;
    };

    void BuildLongLanes();
    void BringEveryPooledObjectOutOnce();
    void SpawnAlong(float distance);
    void DropVehicle();
    void RecycleZombiesAtPathEnd();
    void CountKill(game::EnemyCombatBehaviour& zombie, bool killedByTower);

    Load load_;
    std::array<LongLane, Lanes> longLanes_{};
    std::array<std::string, EnemyScene::VehicleLevels> vehicleItemTypes_;
    std::vector<engine::Ref<game::EnemyCombatBehaviour>> finished_;  // reused every frame
    std::unordered_set<int> lived_;
    int nextLane_ = 0;
};

}  // namespace testkit
