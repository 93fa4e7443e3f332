/*
 * Drives the level's screens from button presses and from the level's outcome. The levelState held
 * by LevelBehaviour is the shared guard: Play acts only in Start and moves it to Game, and
 * LevelWin and LevelFail act only in Game and move it to Finish through LevelEnd. LevelEnd hands
 * StatsManager a callback that reveals the next or retry button, whose handlers pass control to
 * LevelPassBehaviour.
 */
#include "game/level/LevelUIManager.h"

#include <string>

#include "engine/core/TypeOf.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelPassBehaviour.h"
#include "game/stats/StatsManager.h"

namespace game {

ENGINE_REGISTER_TYPE(LevelUIManager);

namespace {

constexpr float GemMoveSeconds = 0.5f;

const bool methodsRegistered = [] {
    engine::RegisterMethod("Play", &LevelUIManager::Play);
    engine::RegisterMethod("LevelNextButton", &LevelUIManager::LevelNextButton);
    engine::RegisterMethod("LevelRetryButton", &LevelUIManager::LevelRetryButton);
    engine::RegisterMethod("LevelWin", &LevelUIManager::LevelWin);
    engine::RegisterMethod("LevelFail", &LevelUIManager::LevelFail);
    return true;
}();

// Skips a reference that yields no object, so a screen or button left unset does not stop the
// steps around it.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* target = object.Get()) target->SetActive(active);
}

void MakeNotInteractable(engine::Button* button) {
    if (button) button->interactable(false);
}

}  // namespace

void LevelUIManager::OnEnable() {
    // With no stored level the number is 1. With the default _minUpgradeLevel of 3, levels 1 and 2
    // open without the upgrade screen and level 3 opens with it.
    const int level = engine::StoredSettings::GetInt(LevelAdjustor::LevelKey, 1);
    if (engine::Text* text = _levelText.Get()) text->text("Level " + std::to_string(level));
    if (level >= _minUpgradeLevel) ShowScreen(UpgradeScreen.Get());
}

void LevelUIManager::ShowScreen(engine::SceneObject* screen) {
    if (!screen) return;
    screen->SetActive(true);
    ScreenShown.Raise(*this, *screen);
}

void LevelUIManager::Play(engine::Button* _btn) {
    LevelBehaviour* level = _levelBehaviour.Get();
    const engine::SceneObject* startScreen = StartScreen.Get();
    // A repeated press finds the state at Game and leaves here, so StartGame runs once per start.
    if (!level || level->levelState != LevelState::Start) return;
    if (!startScreen || !startScreen->activeInHierarchy()) return;
    MakeNotInteractable(_btn);
    // Set before StartGame, so that code it runs already sees the level as being played;
    // TowerScript, for one, ignores damage in any other state.
    level->levelState = LevelState::Game;
    SetActive(UpgradeScreen, false);
    level->StartGame();
    SetActive(StartScreen, false);
    ShowScreen(GameScreen.Get());
}

void LevelUIManager::LevelWin() { LevelEnd(WinScreen.Get(), _nextButton); }

void LevelUIManager::LevelFail() { LevelEnd(FailScreen.Get(), _retryButton); }

void LevelUIManager::LevelEnd(engine::SceneObject* endScreen, const engine::Ref<engine::SceneObject>& endButton) {
    LevelBehaviour* level = _levelBehaviour.Get();
    // The first outcome wins: a loss reported after a win finds Finish and changes nothing.
    if (!level || level->levelState != LevelState::Game) return;
    if (engine::Transform* coins = _coinContainer.Get()) coins->sceneObject().SetActive(false);
    engine::Transform* gems = _gemContainer.Get();
    const engine::Transform* gemEnd = _gemEndScreenPos.Get();
    if (gems && gemEnd) {
        // The gems travel to the end marker and take its scale together, over half a second; if
        // either transform is missing they stay where they are.
        engine::Tweens::MoveTo(*gems, gemEnd->position(), GemMoveSeconds);
        engine::Tweens::ScaleTo(*gems, gemEnd->localScale(), GemMoveSeconds);
    }
    // Finish is set before ShowScreen raises ScreenShown, so a listener that reports another
    // outcome is turned away by the check above.
    level->levelState = LevelState::Finish;
    SetActive(GameScreen, false);
    ShowScreen(StatsScreen.Get());
    ShowScreen(endScreen);
    // A copy, because the callback may run after this method has returned; it captures the
    // reference alone and does not need this manager.
    engine::Ref<engine::SceneObject> button = endButton;
    if (StatsManager* stats = _statsManager.Get()) {
        stats->OpenStats([button] { SetActive(button, true); });
    } else {
        // With no statistics to wait for, the button appears at once, otherwise the player could
        // not leave the end screen.
        SetActive(button, true);
    }
}

void LevelUIManager::LevelNextButton(engine::Button* _btn) {
    MakeNotInteractable(_btn);
    // True moves on to the next level; LevelRetryButton passes false and is otherwise the same.
    if (LevelPassBehaviour* pass = _levelPassBehaviour.Get()) pass->PassToNextLevel(true);
}

void LevelUIManager::LevelRetryButton(engine::Button* _btn) {
    MakeNotInteractable(_btn);
    if (LevelPassBehaviour* pass = _levelPassBehaviour.Get()) pass->PassToNextLevel(false);
}

ENGINE_DESCRIBE(LevelUIManager, self, fields) {
    fields("StartScreen", self.StartScreen)("GameScreen", self.GameScreen)("WinScreen", self.WinScreen)("FailScreen", self.FailScreen)(
        "UpgradeScreen", self.UpgradeScreen)("StatsScreen", self.StatsScreen)("_levelText", self._levelText)(
        "_coinContainer", self._coinContainer)("_gemContainer", self._gemContainer)("_gemEndScreenPos", self._gemEndScreenPos)(
        "_levelBehaviour", self._levelBehaviour)("_levelPassBehaviour", self._levelPassBehaviour)("_statsManager",
                                                                                        self._statsManager)(
        "_nextButton", self._nextButton)("_retryButton", self._retryButton)("_minUpgradeLevel", self._minUpgradeLevel);
}

}  // namespace game
