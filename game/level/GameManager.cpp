#include "game/level/GameManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/settings/StoredSettings.h"
#include "engine/time/Time.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/LevelUpSpawnCar_Button.h"
#include "game/economy/PriceListModel.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelUIManager.h"

namespace game {

ENGINE_REGISTER_TYPE(GameManager);

void GameManager::OnCreate() {
    // Every zombie in play listens for the level's end (to dance): room for a crowd, so that
    // sending one out allocates nothing.
    OnLevelFinished.Reserve(ZombieListenerRoom);
    LevelBehaviour::Started.Add(*this, &GameManager::OnLevelStarted);
    listeningForStart_ = true;
    if (CurrencyContainer* coins = _coinContainer.Get()) coins->sceneObject().SetActive(false);
    if (CurrencyContainer* gold = _goldContainer.Get()) gold->SetStartCollectable(0);
}

void GameManager::OnDestroy() {
    if (listeningForStart_) LevelBehaviour::Started.Remove(*this, &GameManager::OnLevelStarted);
    listeningForStart_ = false;
}

std::int32_t GameManager::StartingCoins() const {
    if (!_autoPrice) return _levelStartCoin;
    const PriceListModel* prices = _carPriceList.Get();
    return prices ? 2 * prices->GetPrice(LevelUpSpawnCar_Button::StoredSpawnLevel()) : 0;
}

// Any level's start is taken as this level's: only the current level can be started.
void GameManager::OnLevelStarted(LevelBehaviour&) {
    LevelBehaviour::Started.Remove(*this, &GameManager::OnLevelStarted);
    listeningForStart_ = false;
    if (CurrencyContainer* coins = _coinContainer.Get()) {
        coins->sceneObject().SetActive(true);
        coins->SetStartCollectable(StartingCoins());
    }
    _prizeEnabled = true;
    _nextPrizeTime = engine::Time::timeSinceLevelLoad() + _prizeCoolDown;
}

void GameManager::OnPhysicsStep() {
    if (!_prizeEnabled) return;
    const float now = engine::Time::timeSinceLevelLoad();
    if (_nextPrizeTime > now) return;
    // Counted from the payment, not from the due time.
    _nextPrizeTime = now + _prizeCoolDown;
    if (CurrencyContainer* coins = _coinContainer.Get()) {
        const CoinSource source(CoinSourceKind::IdlePrize);
        coins->AddCoin(_prize);
    }
}

void GameManager::Win() { Finish(true); }
void GameManager::Lose() { Finish(false); }

void GameManager::Finish(bool success) {
    LevelBehaviour* level = _levelBehaviour.Get();
    if (!level || level->levelState != LevelState::Game) return;
    if (LevelUIManager* screens = _uIManager.Get()) {
        if (success) {
            screens->LevelWin();
        } else {
            screens->LevelFail();
        }
    }
    // The screens end the play; without them the level must still end once.
    level->levelState = LevelState::Finish;
    OnLevelFinished.Invoke(success);
    _prizeEnabled = false;
}

ENGINE_DESCRIBE(GameManager, self, fields) {
    fields("_autoPrice", self._autoPrice)("_carPriceList", self._carPriceList)("_levelStartCoin", self._levelStartCoin)(
        "_coinContainer", self._coinContainer)("_goldContainer", self._goldContainer)("_prizeCoolDown", self._prizeCoolDown)(
        "_prize", self._prize)("_uIManager", self._uIManager)("_levelBehaviour", self._levelBehaviour)("OnLevelFinished",
                                                                                        self.OnLevelFinished);
}

}  // namespace game
