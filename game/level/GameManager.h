#pragma once

#include <cstdint>

#include "engine/core/BindableEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/runtime/SingletonBehaviour.h"

namespace game {

class CurrencyContainer;
class LevelBehaviour;
class LevelUIManager;
class PriceListModel;

// How a level ends and what it pays while it runs: the starting coins at the press of play, an
// idle prize at a fixed interval while the level is played, and the win or the loss.
class GameManager : public SingletonBehaviour<GameManager> {
public:
    // True: the starting coins are twice the price of one vehicle of the stored spawn level.
    bool _autoPrice = false;
    engine::Ref<PriceListModel> _carPriceList;
    std::int32_t _levelStartCoin = 0;
    engine::Ref<CurrencyContainer> _coinContainer;
    engine::Ref<CurrencyContainer> _goldContainer;
    float _prizeCoolDown = 10.0f;
    std::int32_t _prize = 0;
    engine::Ref<LevelUIManager> _uIManager;
    engine::Ref<LevelBehaviour> _levelBehaviour;

    // Raised with true on a win and false on a loss, once per level.
    engine::BindableEvent<bool> OnLevelFinished;

    // Each ends the level only while it is being played; afterwards both are ignored.
    void Win();
    void Lose();

    bool PrizeEnabled() const { return _prizeEnabled; }
    float NextPrizeTime() const { return _nextPrizeTime; }
    // The coins the level starts with, as the press of play computes them.
    std::int32_t StartingCoins() const;

    void OnCreate() override;
    static constexpr std::size_t ZombieListenerRoom = 128;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    ENGINE_FIELDS;

private:
    void OnLevelStarted(LevelBehaviour& level);
    void Finish(bool success);

    float _nextPrizeTime = 0.0f;
    bool _prizeEnabled = false;
    bool listeningForStart_ = false;
};

}  // namespace game
