/*
 * Turns any hit on the base into a lost level, whatever the amount.
 */
#include "game/level/TowerScript.h"

#include "engine/core/TypeOf.h"
#include "game/level/GameManager.h"
#include "game/level/LevelBehaviour.h"

namespace game {

ENGINE_REGISTER_TYPE(TowerScript);

void TowerScript::GetDamage(std::int32_t) {
    const LevelBehaviour* level = _levelBehaviour.Get();
    // Once the level has finished, further hits stop here and cannot lose it again.
    if (!level || level->levelState != LevelState::Game) return;
    if (GameManager* manager = GameManager::Instance()) manager->Lose();
}

ENGINE_DESCRIBE(TowerScript, self, fields) { fields("_levelBehaviour", self._levelBehaviour); }

}  // namespace game
