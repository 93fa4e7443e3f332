#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "testkit/BoardScene.h"
#include "testkit/SteadyScene.h"

namespace game {
class Entity_Vehicle;
}

namespace testkit {

// The board played by a scripted player between frames, one gesture at a time, every gesture
// going through the pointer as a finger's would: merge any pair of equal vehicles, send a vehicle
// of the lane level (or any, when the board is full) down the next lane, otherwise buy. Every lane
// ends in a destroy wall, as the game's do, so that each run gives its vehicle back to its pool.
class BoardPlay final : public SteadyScene {
public:
    static constexpr int DefaultPoolSize = 10;
    static constexpr int DefaultPurchases = 200;
    // Vehicles of this level leave the board for a lane.
    static constexpr int LaneLevel = 3;
    // The destroy wall stands this far up each lane from its entry cell, two units short of the
    // path's start.
    static constexpr float WallDistance = 16.0f;

    explicit BoardPlay(int poolSize = DefaultPoolSize, int purchases = DefaultPurchases);

    engine::World& world() override { return scene.world; }
    void BeforeFrame() override;
    std::size_t PooledObjectsMade() const override;
    std::size_t PooledObjectsThatLived() override;
    std::vector<std::pair<std::string, int>> PlayCounts() const override;

    int purchases() const { return purchases_; }
    int laneDrops() const { return laneDrops_; }
    int merges() const;

    BoardScene scene;

private:
    static constexpr int PauseFrames = 20;
    static constexpr int DragFrames = 12;

    game::Entity_Vehicle* On(int row, int column) const;
    void Drag(glm::vec2 from, glm::vec2 to);
    bool MergeAPair();
    bool SendToLane(bool anyLevel);
    bool Buy();

    int purchaseLimit_;
    int purchases_ = 0;
    int laneDrops_ = 0;
    int pause_ = 0;
    std::unordered_set<int> lived_;
};

}  // namespace testkit
