#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// What a level counts for its statistics screen.
ENGINE_ENUM(StatType, Killed_Enemies = 0, Merged_Vehicles = 1, Purchased_Vehicles = 2)

}  // namespace game
