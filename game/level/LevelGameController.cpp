/*
 * Runs the cycle of levels: the first is created at start, and each GameOver schedules a rebuild
 * that disposes of the old level and creates the next.
 */
#include "game/level/LevelGameController.h"

#include "engine/core/TypeOf.h"
#include "game/runtime/BehaviourExtensions.h"

namespace game {

ENGINE_REGISTER_TYPE(LevelGameController);

void LevelGameController::OnStart() { StartLevel(); }

void LevelGameController::StartLevel() {
    // A second StartLevel must not add the listeners again, or one game over would rebuild twice.
    if (!listening_) {
        listening_ = true;
        LevelBehaviour::GameOver.Add(*this, &LevelGameController::OnGameOver);
        disposedListener_ = LevelAdjustor::LevelDisposed.Add(*this, [this] { OnLevelDisposed(); });
    }
    _levelController.CreateLevel();
}

void LevelGameController::OnGameOver(LevelBehaviour&, bool) {
    // GameOver is raised inside the level's own OnComplete, before LevelUp: rebuilding here would
    // pick by the old number.
    BehaviourExtensions::DoAfterPhysicsStep(*this, [] {
        if (LevelGameController* controller = Instance()) controller->Rebuild();
    });
}

void LevelGameController::Rebuild() {
    _levelController.DisposeLevel();
    _levelController.CreateLevel();
}

void LevelGameController::OnDestroy() {
    LevelBehaviour::GameOver.Remove(*this, &LevelGameController::OnGameOver);
    LevelAdjustor::LevelDisposed.Remove(disposedListener_);
    listening_ = false;
}

ENGINE_DESCRIBE(LevelGameController, self, fields) { fields("_levelController", self._levelController); }

}  // namespace game
