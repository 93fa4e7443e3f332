#pragma once

#include <cstdint>
#include <map>

#include "game/enemies/EnemyType.h"

namespace game {

// Zombie kind -> how many to make when the store is created.
using EnemyInitSpawn = std::map<EnemyType, std::int32_t>;

}  // namespace game
