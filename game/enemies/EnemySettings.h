#pragma once

#include <cstdint>

#include "engine/core/Fields.h"
#include "game/enemies/EnemyType.h"

namespace game {

// One line of a wave: how many zombies of one kind it brings. `createdCount` starts at its
// authored value and counts the spawns, so the line brings `count` minus that start value.
struct EnemySettings {
    EnemyType enemyType = EnemyType::Zombie_1;
    std::int32_t count = 0;
    std::int32_t createdCount = 0;

    bool CanCreate() const { return createdCount < count; }
    void EnemyCreated() { ++createdCount; }

    ENGINE_INLINE_FIELDS(self, fields) {
        fields("enemyType", self.enemyType)("count", self.count)("createdCount", self.createdCount);
    }
};

}  // namespace game
