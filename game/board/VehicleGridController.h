#pragma once

#include "game/board/GridController.h"

namespace game {

// The board the vehicles stand on.
class VehicleGridController : public GridController<VehicleGridController> {
public:
    // The single instance, typed as the concrete grid.
    static VehicleGridController* Instance() {
        return dynamic_cast<VehicleGridController*>(GridController<VehicleGridController>::Instance());
    }
};

}  // namespace game
