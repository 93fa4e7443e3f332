#include "game/economy/EconomyRules.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ValidationContext.h"
#include "game/economy/CollectableModel.h"
#include "game/economy/CurrencyContainer.h"
#include "game/level/LevelAdjustor.h"

namespace game {

namespace {

// Written by the level outcome and the purchase upgrades, which keep them under these names.
constexpr std::string_view LevelSucceedPrefix = "LevelSucceed_";
constexpr std::string_view CarSpawnLevelKey = "CarSpawnLevel";

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

[[maybe_unused]] const bool economyRulesRegistered =
    engine::AssetValidator::RequireFields<CurrencyContainer>({"_text", "_collectable", "_currencyImage"}) &&
    engine::AssetValidator::RequireFields<CollectableModel>({"_id"}) &&
    engine::AssetValidator::AddRule("currencies keep their balance under a key of their own",
                                    &EconomyRules::CheckCurrencyIds);

}  // namespace

bool EconomyRules::IsProgressKey(std::string_view key) {
    if (key == LevelAdjustor::LevelKey || key == LevelAdjustor::PreviousLevelKey || key == CarSpawnLevelKey)
        return true;
    return key.starts_with(LevelSucceedPrefix) && IsNumber(key.substr(LevelSucceedPrefix.size()));
}

void EconomyRules::CheckCurrencyIds(const engine::ValidationContext& context, engine::LoadReport& report) {
    std::map<std::string, const CollectableModel*> owners;
    context.ForEach<CollectableModel>([&](const CollectableModel& currency) {
        const std::string& id = currency.Id();
        if (id.empty()) return;  // reported as a required field
        if (IsProgressKey(id)) {
            context.Report(report, currency, "_id",
                           "'" + id +
                               "' is a key the game keeps the player's progress under: the balance would "
                               "overwrite it");
            return;
        }
        const auto [first, added] = owners.try_emplace(id, &currency);
        if (!added) {
            context.Report(report, currency, "_id",
                           "'" + id + "' is already the id of " + first->second->assetPath() +
                               ": both currencies would keep their balance under one key");
        }
    });
}

}  // namespace game
