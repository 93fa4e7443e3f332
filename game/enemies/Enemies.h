#pragma once

#include <map>

#include "engine/core/Ref.h"
#include "game/enemies/EnemyType.h"

namespace game {

class EnemyCombatBehaviour;

// Zombie kind -> the template cloned for it.
using Enemies = std::map<EnemyType, engine::Ref<EnemyCombatBehaviour>>;

}  // namespace game
