/*
 * Listens for game-over events as long as the object lives; once a limit is met, `reached_` stays
 * true.
 */
#include "app/automation/RunLimits.h"

#include "game/level/LevelBehaviour.h"

namespace crushlane {

RunLimits::RunLimits(int levels, Until until) : levels_(levels), until_(until) {
    game::LevelBehaviour::GameOver.Add(*this, &RunLimits::OnGameOver);
}

RunLimits::~RunLimits() { game::LevelBehaviour::GameOver.Remove(*this, &RunLimits::OnGameOver); }

void RunLimits::OnGameOver(game::LevelBehaviour&, bool succeed) {
    ++ended_;
    // Either limit is enough: with 3 levels and Won, a first win stops the run, and so does a
    // third loss.
    if (levels_ > 0 && ended_ >= levels_) reached_ = true;
    if (until_ == Until::Won && succeed) reached_ = true;
    if (until_ == Until::Lost && !succeed) reached_ = true;
}

}  // namespace crushlane
