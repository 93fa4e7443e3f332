/*
 * Gathers the level's counts and turns them into coins at its end. OnCreate labels the rows,
 * IncreaseStats raises a row's counter during play, and OpenStats runs the count-up and then pays
 * through AddCoins. The counts live in the rows themselves, so the number shown and the reward
 * come from the same value.
 */
#include "game/stats/StatsManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/economy/CurrencyContainer.h"
#include "game/stats/StatsAnimation.h"

namespace game {

ENGINE_REGISTER_TYPE(StatsManager);

namespace {
std::string_view NameOf(StatType type) { return EngineEnumInfo(type).NameOf(static_cast<int>(type)); }
}  // namespace

void StatsManager::OnCreate() {
    for (const auto& [type, item] : statItems) {
        if (StatItem* row = item.Get()) {
            // The enum name becomes the label: Killed_Enemies is shown as "Killed Enemies".
            row->Set(NameOf(type));
        } else {
            engine::Log::Error("The statistics row of " + std::string(NameOf(type)) + " is missing", this);
        }
    }
}

void StatsManager::IncreaseStats(StatType _type) {
    StatItem* row = statItems.Find(_type);
    if (!row) {
        engine::Log::Error("No statistics row counts " + std::string(NameOf(_type)) + "; the count is lost", this);
        return;
    }
    ++row->counter;
    Counted.Raise(_type, row->counter);
}

void StatsManager::OpenStats(std::function<void()> OnCompleted) {
    StatsAnimation* animation = _statsAnimation.Get();
    // The count-up outlasts this call, so the lambda holds a Ref instead of `this`. If the manager
    // is gone by then, neither the payment nor OnCompleted follows.
    engine::Ref<StatsManager> self = this;
    auto payReward = [self, OnCompleted]() mutable {
        if (StatsManager* stats = self.Get()) stats->AddCoins(std::move(OnCompleted));
    };
    // payReward is passed as a copy, so the one kept here still has its OnCompleted for the direct
    // call below. Moving it in would leave that call without a callback.
    if (animation && animation->RunAnimations(payReward)) return;
    // Without a running count-up the player would never see the next or retry button.
    engine::Log::Error("The statistics screen cannot count up (missing or inactive); the reward is paid at once", this);
    payReward();
}

void StatsManager::AddCoins(std::function<void()> Completed) {
    // Counts of 12, 3 and 2 pay 17 coins. The sum is kept in 64 bits so that adding cannot
    // overflow before it is capped to the 32-bit amount AddCoin is given.
    std::int64_t sum = 0;
    for (const auto& [type, item] : statItems) {
        if (const StatItem* row = item.Get()) sum += row->counter;
    }
    CurrencyContainer* container = _currencyContainer.Get();
    if (!container) {
        engine::Log::Error("The statistics have no counter to pay their reward into", this);
        if (Completed) Completed();
        return;
    }
    // Another counter of the same currency (the level's own) has moved the balance since this one
    // last looked; counting from a stale balance would overwrite the player's coins.
    container->CanAfford(0);
    const CoinSource source(CoinSourceKind::StatsReward);
    container->AddCoin(static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX)), std::move(Completed));
}

ENGINE_DESCRIBE(StatsManager, self, fields) {
    fields("statItems", self.statItems)("_currencyContainer", self._currencyContainer)("_statsAnimation",
                                                                                         self._statsAnimation);
}

}  // namespace game
