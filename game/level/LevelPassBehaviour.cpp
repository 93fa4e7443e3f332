/*
 * Links the game manager, which announces the win or loss, to the level, which ends only when it
 * is passed on. The win is stored in between, so OnEnable can tell a level already won from one
 * still to be played: it finishes the first at once and listens for the end of the second.
 */
#include "game/level/LevelPassBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/settings/StoredSettings.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelBehaviour.h"

namespace game {

ENGINE_REGISTER_TYPE(LevelPassBehaviour);

namespace {
const bool methodsRegistered = [] {
    engine::RegisterMethod("PassToNextLevel", &LevelPassBehaviour::PassToNextLevel);
    engine::RegisterMethod("LevelFinished", &LevelPassBehaviour::LevelFinished);
    return true;
}();
}  // namespace

std::string LevelPassBehaviour::SucceedKey(int level) { return "LevelSucceed_" + std::to_string(level); }

// Same key and default as LevelAdjustor::Level, so an empty store means level 1 in both.
int LevelPassBehaviour::CurrentLevel() { return engine::StoredSettings::GetInt(LevelAdjustor::LevelKey, 1); }

void LevelPassBehaviour::OnEnable() {
    // Winning level 4 stores LevelSucceed_4 at once, but Level becomes 5 only through
    // FinishGame(true). A 1 found here means that second step has not happened yet.
    if (engine::StoredSettings::GetInt(SucceedKey(CurrentLevel()), 0) == 1) {
        if (LevelBehaviour* level = _levelBehaviour.Get()) level->FinishGame(true);
        return;
    }
    if (GameManager* manager = LevelGameManager()) {
        manager->OnLevelFinished.Add(*this, &LevelPassBehaviour::LevelFinished);
        // Remembered so that OnDisable removes the listener from this same manager, whatever the
        // lookup answers by then.
        listened_ = manager;
    }
}

// The manager of this level: while a level is rebuilt the single-instance lookup can still answer
// the old level's manager, which is gone by the end of the frame and would never report the win.
GameManager* LevelPassBehaviour::LevelGameManager() const {
    if (const LevelBehaviour* level = _levelBehaviour.Get()) {
        if (GameManager* own = level->sceneObject().GetComponentInChildren<GameManager>(true)) return own;
    }
    return GameManager::Instance();
}

void LevelPassBehaviour::OnDisable() {
    if (GameManager* manager = listened_.Get()) manager->OnLevelFinished.Remove(*this, &LevelPassBehaviour::LevelFinished);
    listened_ = nullptr;
}

void LevelPassBehaviour::LevelFinished(bool success) {
    // Level has not gone up yet at this point, so the record lands under the level just won.
    if (success) engine::StoredSettings::SetInt(SucceedKey(CurrentLevel()), 1);
}

void LevelPassBehaviour::PassToNextLevel(bool success) {
    if (LevelBehaviour* level = _levelBehaviour.Get()) level->FinishGame(success);
}

ENGINE_DESCRIBE(LevelPassBehaviour, self, fields) { fields("_levelBehaviour", self._levelBehaviour); }

}  // namespace game
