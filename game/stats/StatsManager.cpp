#include "game/stats/StatsManager.h"

#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "game/economy/CurrencyContainer.h"

namespace game {

ENGINE_REGISTER_TYPE(StatsManager);

namespace {
std::string_view NameOf(StatType type) { return EngineEnumInfo(type).NameOf(static_cast<int>(type)); }
}  // namespace

void StatsManager::OnCreate() {
    for (const auto& [type, item] : statItems) {
        if (StatItem* row = item.Get()) {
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

ENGINE_DESCRIBE(StatsManager, self, fields) {
    fields("statItems", self.statItems)("_currencyContainer", self._currencyContainer);
}

}  // namespace game
