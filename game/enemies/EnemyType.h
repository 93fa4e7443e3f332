#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The zombie kinds. A kind's number is its starting health and the damage it deals to the vehicle
// that kills it; its name is the item type of the pool that holds its zombies.
ENGINE_ENUM(EnemyType, Null = 0, Zombie_1 = 1, Zombie_2 = 2, Zombie_3 = 3, Zombie_4 = 4)

}  // namespace game
