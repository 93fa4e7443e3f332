#pragma once

#include "game/board/GridController.h"

namespace game {

// The board the vehicles stand on.
class VehicleGridController : public GridController<VehicleGridController> {};

}  // namespace game
