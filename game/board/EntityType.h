#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The vehicle levels. A type's name is also the item type of the pool that holds its vehicles.
ENGINE_ENUM(EntityType, Vehicle_1 = 0, Vehicle_2 = 1, Vehicle_3 = 2, Vehicle_4 = 3, Vehicle_5 = 4)

}  // namespace game
