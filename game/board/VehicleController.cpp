/*
 * Carries out a purchase in a fixed order: find a cell, check its slot, take a vehicle from the
 * pool, place it, then announce and count it. The checks that can refuse a purchase come before
 * placement, so a refusal never puts a vehicle on the cell. SpawnCell only proposes a cell;
 * CreateEntity decides whether it can be used.
 */
#include "game/board/VehicleController.h"

#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/board/Entity.h"
#include "game/board/GridBox.h"
#include "game/board/VehicleGridController.h"
#include "game/pool/PoolManager.h"
#include "game/stats/StatsManager.h"

namespace game {

ENGINE_REGISTER_TYPE(VehicleController);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    engine::RegisterMethod<VehicleController>("TryCreate", &VehicleController::TryCreate);
    return true;
}();
}  // namespace

VehicleController::VehicleController() { freeCells_.reserve(1); }

void VehicleController::OnCreate() {
    // Room for a board's worth of free cells: buying allocates nothing.
    freeCells_.reserve(FreeCellRoom);
}

GridBox* VehicleController::SpawnCell() {
    if (GridBox* fixed = _spawnPosition.Get()) return fixed;
    auto* board = VehicleGridController::Instance();
    if (!board) {
        problems_.Report(NoBoard, this,
                         [&] { return std::string("There is no VehicleGridController to place bought vehicles on"); });
        return nullptr;
    }
    // The empty test guards front() should the call succeed without filling the list.
    if (!board->TryGetAvailableGrids(freeCells_, 1) || freeCells_.empty()) return nullptr;
    return freeCells_.front().Get();
}

bool VehicleController::CreateEntity() {
    GridBox* cell = SpawnCell();
    const Slot* cellSlot = cell ? cell->slot.Get() : nullptr;
    // A fixed cell comes back from SpawnCell untested, so this check keeps a second vehicle off an
    // occupied one.
    if (!cellSlot || !cellSlot->isAvailable) return false;
    Pool::PoolManager* pools = Pool::PoolManager::Instance();
    if (!pools) {
        problems_.Report(NoPoolManager, this,
                         [&] { return std::string("There is no PoolManager to take bought vehicles from"); });
        return false;
    }
    // A missing pool is reported by the pool manager itself; nothing is bought then.
    Entity* vehicle = pools->GetObjectItem<Entity>(EngineEnumInfo(vehicleType).NameOf(static_cast<int>(vehicleType)));
    if (!vehicle) return false;
    cell->PlaceItemOnSlot(*vehicle);
    OnEntityCreated.Invoke(*vehicle);
    Purchased.Raise(*this, *vehicle);
    // Without a stats manager only the statistic is lost; the purchase still stands.
    if (StatsManager* stats = StatsManager::Instance()) {
        stats->IncreaseStats(StatType::Purchased_Vehicles);
    } else {
        problems_.Report(NoStats, this,
                         [&] { return std::string("There is no StatsManager to count the purchase in"); });
    }
    // Raised after both events, so a listener reading it during a purchase finds the count without
    // this vehicle.
    ++entityCount;
    return true;
}

ENGINE_DESCRIBE(VehicleController, self, fields) {
    self.EntityController::Describe(fields);
    fields("vehicleType", self.vehicleType)("_spawnPosition", self._spawnPosition);
}

}  // namespace game
