/*
 * Plays the merge board without a person, so that its vehicle pools can be watched over a long
 * run. Each BeforeFrame call starts at most one action, and only once the last scripted drag and
 * the pause after it are over. The board is read afresh for each decision, so no plan is kept
 * between actions, only counters and the pause.
 */
#include "testkit/BoardPlay.h"

#include "game/board/GridBox.h"
#include "game/stats/StatType.h"
#include "game/vehicles/Entity_Vehicle.h"

namespace testkit {

BoardPlay::BoardPlay(int poolSize, int purchases) : scene(poolSize), purchaseLimit_(purchases) {
    for (int lane = 0; lane < BoardScene::LaneCount; ++lane) scene.AddLaneWall(lane, WallDistance, scene.destroyWallTag);
    // Room made up front keeps the set from rehashing as it fills: 40 ids per level with a pool of
    // 10.
    lived_.reserve(static_cast<std::size_t>(4 * BoardScene::VehicleLevels * poolSize));
}

void BoardPlay::BeforeFrame() {
    if (!scene.script->IsDone()) return;
    if (pause_ > 0) {
        --pause_;
        return;
    }
    // The first action that succeeds ends the chain, so a vehicle below LaneLevel is sent off only
    // when no purchase went through. If all four fail, pause_ stays 0 and the next frame tries
    // again.
    if (MergeAPair() || SendToLane(false) || Buy() || SendToLane(true)) pause_ = PauseFrames;
}

std::size_t BoardPlay::PooledObjectsMade() const {
    std::size_t total = 0;
    for (int level = 1; level <= BoardScene::VehicleLevels; ++level) {
        const BoardScene::VehiclePool& pool = scene.PoolOf(level);
        total += pool.ActiveObjects().size() + pool.DeactiveObjects().size();
    }
    return total;
}

std::size_t BoardPlay::PooledObjectsThatLived() {
    for (int level = 1; level <= BoardScene::VehicleLevels; ++level) {
        // The set grows across calls and takes only vehicles active right now, so a reused vehicle
        // counts once, and the caller has to ask while a vehicle is out.
        for (const auto& vehicle : scene.PoolOf(level).ActiveObjects()) {
            if (vehicle) lived_.insert(vehicle->GetInstanceID());
        }
    }
    return lived_.size();
}

std::vector<std::pair<std::string, int>> BoardPlay::PlayCounts() const {
    return {{"purchases", purchases_}, {"merges", merges()}, {"lane drops", laneDrops_}};
}

int BoardPlay::merges() const { return scene.StatCount(game::StatType::Merged_Vehicles); }

game::Entity_Vehicle* BoardPlay::On(int row, int column) const {
    const game::GridBox& cell = scene.Cell(row, column);
    return BoardScene::IsFree(cell) ? nullptr : dynamic_cast<game::Entity_Vehicle*>(BoardScene::PlacedOn(cell));
}

void BoardPlay::Drag(glm::vec2 from, glm::vec2 to) { scene.script->Drag(from, to, DragFrames); }

bool BoardPlay::MergeAPair() {
    constexpr int Cells = BoardScene::Rows * BoardScene::Columns;
    for (int a = 0; a < Cells; ++a) {
        game::Entity_Vehicle* first = On(a / BoardScene::Columns, a % BoardScene::Columns);
        if (!first || first->Level() >= BoardScene::VehicleLevels) continue;
        // Starting after a visits each pair once; the later vehicle is dragged onto the earlier
        // one.
        for (int b = a + 1; b < Cells; ++b) {
            game::Entity_Vehicle* second = On(b / BoardScene::Columns, b % BoardScene::Columns);
            if (!second || second->Level() != first->Level()) continue;
            Drag(scene.ScreenOf(*second), scene.ScreenOf(*first));
            return true;
        }
    }
    return false;
}

bool BoardPlay::SendToLane(bool anyLevel) {
    for (int cell = 0; cell < BoardScene::Rows * BoardScene::Columns; ++cell) {
        game::Entity_Vehicle* vehicle = On(cell / BoardScene::Columns, cell % BoardScene::Columns);
        if (!vehicle || (!anyLevel && vehicle->Level() < LaneLevel)) continue;
        // The drop count also picks the lane, so the lanes are used in turn.
        Drag(scene.ScreenOf(*vehicle), scene.LanePoint(laneDrops_ % BoardScene::LaneCount));
        ++laneDrops_;
        return true;
    }
    return false;
}

bool BoardPlay::Buy() {
    if (purchases_ >= purchaseLimit_ || !scene.vehicles->CreateEntity()) return false;
    ++purchases_;
    return true;
}

}  // namespace testkit
