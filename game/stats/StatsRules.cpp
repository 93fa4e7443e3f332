/*
 * Registers the data rules of the statistics with the asset validator and implements the one that
 * needs code. Registration runs during static initialisation, so no function here has to be called
 * for it. CheckRows takes the statistics from the enum's own entries, so a new one is demanded
 * without a change here.
 */
#include "game/stats/StatsRules.h"

#include <map>
#include <string>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ValidationContext.h"
#include "game/stats/StatItem.h"
#include "game/stats/StatsAnimation.h"
#include "game/stats/StatsManager.h"

namespace game {

namespace {

std::string NameOf(StatType type) { return std::string(EngineEnumInfo(type).NameOf(static_cast<int>(type))); }

// Chaining with && lets one initialiser make all the calls in order; a call that returned false
// would keep the later ones from running.
[[maybe_unused]] const bool statsRulesRegistered =
    engine::AssetValidator::AddCheck<StatsManager>("a row for every statistic", &StatsRules::CheckRows) &&
    // The reward of the statistics screen is paid into this counter.
    engine::AssetValidator::RequireFields<StatsManager>({"_currencyContainer", "_statsAnimation"}) &&
    // The count-up animates the rows of its manager.
    engine::AssetValidator::RequireFields<StatsAnimation>({"_statsManager"}) &&
    engine::AssetValidator::RequireFields<StatItem>({"_itemName", "_valueText"});

}  // namespace

void StatsRules::CheckRows(const StatsManager& stats, const engine::ValidationContext& context,
                           engine::LoadReport& report) {
    for (const engine::EnumInfo::Entry& entry : EngineEnumInfo(StatType{}).Entries()) {
        // Contains looks only at the key, so an entry with an unset row passes here and is
        // reported once, by the loop below.
        if (stats.statItems.Contains(static_cast<StatType>(entry.value))) continue;
        context.Report(report, stats, "statItems",
                       "has no row for " + entry.name + ": what it counts is lost, and the screen cannot show it");
    }
    std::map<const StatItem*, StatType> counting;
    for (const auto& [type, item] : stats.statItems) {
        const StatItem* row = item.Get();
        const std::string field = "statItems[" + NameOf(type) + "]";
        // Unset rows must leave before the duplicate test, or two of them would pass for one
        // shared row.
        if (!row) {
            context.Report(report, stats, field, "is not set: what it counts is lost");
            continue;
        }
        // The map keeps the first statistic of a row: if Killed_Enemies and then Merged_Vehicles
        // use the same one, the report is on Merged_Vehicles and names Killed_Enemies.
        const auto [first, added] = counting.try_emplace(row, type);
        if (!added) {
            context.Report(report, stats, field,
                           "'" + row->sceneObject().name() + "' is already the row of " + NameOf(first->second) +
                               ": one row shows one statistic");
        }
    }
}

}  // namespace game
