/*
 * Turns an enemy's death into a flying coin and, when that coin lands, into a payment. The death
 * event is shared by all enemies, so the manager listens from being enabled until it is disabled
 * or destroyed. Nothing is paid at the moment of death: the arrival callback does that, and if the
 * counter or the enemy is gone by then, the coin pays nothing.
 */
#include "game/economy/CurrencyManager.h"

#include "engine/core/AllocationCounter.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/CurrencyItem.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/level/LevelBehaviour.h"

namespace game {

ENGINE_REGISTER_TYPE(CurrencyManager);

void CurrencyManager::OnEnable() { EnemyCombatBehaviour::OnDeathEvent.Add(*this, &CurrencyManager::OnEnemyDeath); }

void CurrencyManager::OnDisable() { EnemyCombatBehaviour::OnDeathEvent.Remove(*this, &CurrencyManager::OnEnemyDeath); }

void CurrencyManager::OnDestroy() { EnemyCombatBehaviour::OnDeathEvent.Remove(*this, &CurrencyManager::OnEnemyDeath); }

void CurrencyManager::OnEnemyDeath(EnemyCombatBehaviour& _enemy, bool _killedByTower) {
    const LevelBehaviour* level = _levelBehaviour.Get();
    // A kill by a tower earns no coin, nor does a death outside the played state of the level.
    if (!level || level->levelState != LevelState::Game || _killedByTower) return;
    const CurrencyItem* coinTemplate = _currencyItem.Get();
    const engine::Transform* finish = _animationFinishPoint.Get();
    if (!coinTemplate || !finish) return;
    // The coin is a clone of its own: the one allocation a kill may make, counted apart.
    const engine::AllocationCounter::Allow clone(engine::AllocationCounter::Allowance::NewObject);
    CurrencyItem& coin = engine::Instantiate(*coinTemplate, _canvas.Get());
    coin.sceneObject().SetActive(true);
    // The reward is read on arrival, from the enemy as it is then.
    engine::Ref<EnemyCombatBehaviour> enemy = &_enemy;
    // References rather than pointers, since either object may go during the flight of about 0.9
    // seconds: 0.2 hop, 0.2 pause, 0.5 move.
    engine::Ref<CurrencyContainer> container = _coinContainer;
    coin.StartAnimation(_enemy.transform().position(), finish->position(), [enemy, container] {
        CurrencyContainer* coins = container.Get();
        const EnemyCombatBehaviour* paid = enemy.Get();
        if (coins && paid) {
            // Must still be open when AddCoin runs, or the change would be reported as Other.
            const CoinSource source(CoinSourceKind::KillReward);
            coins->AddCoin(paid->deathEarn);
        }
    });
}

ENGINE_DESCRIBE(CurrencyManager, self, fields) {
    fields("_levelBehaviour", self._levelBehaviour)("_coinContainer", self._coinContainer)("_animationFinishPoint",
                                                                                  self._animationFinishPoint)(
        "_currencyItem", self._currencyItem)("_canvas", self._canvas);
}

}  // namespace game
