#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class CurrencyContainer;
class CurrencyItem;
class EnemyCombatBehaviour;
class LevelBehaviour;

// Pays the kill rewards: each enemy a vehicle kills while the level is played sends a coin flying
// from where it died to the coin counter, which receives the enemy's reward on arrival.
class CurrencyManager : public engine::Behaviour {
public:
    engine::Ref<LevelBehaviour> _levelBehaviour;
    engine::Ref<CurrencyContainer> _coinContainer;
    engine::Ref<engine::Transform> _animationFinishPoint;
    engine::Ref<CurrencyItem> _currencyItem;
    engine::Ref<engine::Transform> _canvas;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ENGINE_FIELDS;

private:
    void OnEnemyDeath(EnemyCombatBehaviour& _enemy, bool _killedByTower);
};

}  // namespace game
