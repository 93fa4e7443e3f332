#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemyType.h"

namespace game {

// The zombies one wave brings, line by line.
struct Wave {
    std::vector<EnemySettings> enemies;

    // Counts one spawn of the first line with zombies left and answers its kind; Null once the
    // wave has none left. So a wave brings its first line whole, then its second...
    EnemyType GetEnemyType() {
        for (EnemySettings& line : enemies) {
            if (!line.CanCreate()) continue;
            line.EnemyCreated();
            return line.enemyType;
        }
        return EnemyType::Null;
    }

    ENGINE_INLINE_FIELDS(self, fields) { fields("enemies", self.enemies); }
};

}  // namespace game
