#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/board/EntityType.h"

namespace game {

class VehicleController;

// Passes a new purchase level on to the vehicle controller.
class ChangeSpawnEntity : public engine::Behaviour {
public:
    engine::Ref<VehicleController> _vehicleController;

    void LevelUpSpawnCar(EntityType vehicleLevel);

    ENGINE_FIELDS;
};

}  // namespace game
