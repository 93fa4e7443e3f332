/*
 * Hands the given level on unchanged to the linked vehicle controller; while no controller is
 * linked, a call does nothing.
 */
#include "game/economy/ChangeSpawnEntity.h"

#include "engine/core/TypeOf.h"
#include "game/board/VehicleController.h"

namespace game {

ENGINE_REGISTER_TYPE(ChangeSpawnEntity);

void ChangeSpawnEntity::LevelUpSpawnCar(EntityType vehicleLevel) {
    if (VehicleController* controller = _vehicleController.Get()) controller->VehicleType(vehicleLevel);
}

ENGINE_DESCRIBE(ChangeSpawnEntity, self, fields) { fields("_vehicleController", self._vehicleController); }

}  // namespace game
