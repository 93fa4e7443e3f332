#include "app/AutoPlayer.h"

#include "engine/core/TypeOf.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/level/LevelGameController.h"

namespace crushlane {

ENGINE_REGISTER_TYPE(AutoPlayer);

void AutoPlayer::OnUpdate() {
    auto* controller = game::LevelGameController::Instance();
    game::LevelBehaviour* level = controller ? controller->CurrentLevel() : nullptr;
    if (!level) return;
    if (level->Handle() != level_) {
        level_ = level->Handle();
        elapsed_ = 0.0f;
    }
    elapsed_ += engine::Time::deltaTime();
    if (level->levelState == game::LevelState::Start && elapsed_ >= secondsBeforePlay) {
        level->levelState = game::LevelState::Game;
        level->StartGame();
    } else if (level->levelState == game::LevelState::Game && elapsed_ >= secondsBeforePlay + secondsOfPlay) {
        level->levelState = game::LevelState::Finish;
        level->FinishGame(engine::Random::value() < winChance);
    }
}

ENGINE_DESCRIBE(AutoPlayer, self, fields) {
    fields("secondsBeforePlay", self.secondsBeforePlay)("secondsOfPlay", self.secondsOfPlay)("winChance", self.winChance);
}

}  // namespace crushlane
