#include "app/AutoPlayer.h"

#include <vector>

#include "engine/core/TypeOf.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/level/LevelGameController.h"
#include "game/tutorial/TutorialBase.h"

namespace crushlane {

ENGINE_REGISTER_TYPE(AutoPlayer);

namespace {
// A tutorial step is showing: the level is not over while the player is being taught.
bool TutorialRuns(const game::LevelBehaviour& level) {
    // Kept between frames so that the look costs no allocation.
    static std::vector<game::TutorialBase*> steps;
    steps.clear();
    level.sceneObject().GetComponentsInChildren(steps);
    for (const game::TutorialBase* step : steps) {
        if (step->isActiveAndEnabled()) return true;
    }
    return false;
}
}  // namespace

void AutoPlayer::OnUpdate() {
    auto* controller = game::LevelGameController::Instance();
    game::LevelBehaviour* level = controller ? controller->CurrentLevel() : nullptr;
    if (!level) return;
    if (level->Handle() != level_) {
        level_ = level->Handle();
        elapsed_ = 0.0f;
    }
    if (level->levelState != game::LevelState::Game || !TutorialRuns(*level)) elapsed_ += engine::Time::deltaTime();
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
