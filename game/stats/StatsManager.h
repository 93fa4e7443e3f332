#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/runtime/SingletonBehaviour.h"
#include "game/stats/StatItems.h"
#include "game/stats/StatType.h"

namespace game {

class CurrencyContainer;
class StatsAnimation;

// The level's statistics: one row per statistic, raised by one call from wherever it happens.
class StatsManager : public SingletonBehaviour<StatsManager> {
public:
    StatItems statItems;
    // Where the statistics reward is paid.
    engine::Ref<CurrencyContainer> _currencyContainer;
    // The count-up of the statistics screen.
    engine::Ref<StatsAnimation> _statsAnimation;

    // Every count, with the row's new value; for traces and tools, the game does not listen.
    static inline engine::Event<StatType, int> Counted;

    // Adds one to the count of the statistic's row; the shown number waits for the screen's count-up.
    void IncreaseStats(StatType _type);
    // Counts the rows up on the screen, then pays one coin per counted item, then calls back once
    // the coins have been counted in.
    void OpenStats(std::function<void()> OnCompleted = {});

    // Labels every row, in the map's order.
    void OnCreate() override;
    ENGINE_FIELDS;

private:
    void AddCoins(std::function<void()> Completed);
};

}  // namespace game
