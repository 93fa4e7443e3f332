/*
 * Turns the steps of a level's life into process-wide events that carry the level itself, and lets
 * a level complete only once.
 */
#include "game/level/LevelBehaviour.h"

#include "engine/core/TypeOf.h"
#include "game/level/LevelGameController.h"

namespace game {

ENGINE_REGISTER_TYPE(LevelBehaviour);

void LevelBehaviour::Initialize() { Initialized.Raise(*this); }

void LevelBehaviour::OnCreate() {
    levelState = LevelState::Start;
    Created.Raise(*this);
}

void LevelBehaviour::OnDestroy() { Destroyed.Raise(*this); }

void LevelBehaviour::StartGame() {
    _started = true;
    Started.Raise(*this);
}

void LevelBehaviour::FinishGame(bool succeed) { OnComplete(succeed); }

void LevelBehaviour::OnComplete(bool succeed) {
    if (_completed) return;
    // Set before GameOver goes out, so a listener that finishes the level again changes nothing.
    _completed = true;
    GameOver.Raise(*this, succeed);
    if (!succeed) return;
    // The controller's rebuild waits for a physics step, so it already picks by the raised number.
    if (LevelGameController* controller = LevelGameController::Instance()) controller->LevelController().LevelUp();
}

ENGINE_DESCRIBE(LevelBehaviour, self, fields) { fields("levelState", self.levelState); }

}  // namespace game
