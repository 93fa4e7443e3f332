/*
 * Registers the economy's data rules with the asset validator during static initialisation and
 * holds the checks behind them. Missing links are left to the required-field rules, so the checks
 * skip them and look at values. A check writes its findings to the report and goes on where it
 * can, so one run can show several problems.
 */
#include "game/economy/EconomyRules.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ValidationContext.h"
#include "game/economy/CollectableModel.h"
#include "game/board/EntityType.h"
#include "game/economy/ButtonPriceUpdater.h"
#include "game/economy/ChangeSpawnEntity.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/CurrencyItem.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EntityCreateButton.h"
#include "game/economy/LevelUpSpawnCar_Button.h"
#include "game/economy/PriceListModel.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelRules.h"

namespace game {

namespace {

// Written by the level outcome and the purchase upgrades, which keep them under these names.
constexpr std::string_view LevelSucceedPrefix = "LevelSucceed_";
constexpr std::string_view CarSpawnLevelKey = "CarSpawnLevel";

// Digits alone pass: "12" is a number, while "-1", "1 " and empty text are not. The cast is needed
// because isdigit is undefined for a negative char.
bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The constant exists for the side effects of its initialiser, which makes the registrations. They
// are joined with &&, so one that returned false would keep those after it from running.
[[maybe_unused]] const bool economyRulesRegistered =
    engine::AssetValidator::RequireFields<CurrencyContainer>({"_text", "_collectable", "_currencyImage"}) &&
    engine::AssetValidator::RequireFields<CollectableModel>({"_id"}) &&
    engine::AssetValidator::AddRule("currencies keep their balance under a key of their own",
                                    &EconomyRules::CheckCurrencyIds) &&
    engine::AssetValidator::AddCheck<PriceListModel>("price lists hold prices", &EconomyRules::CheckPriceList) &&
    // A button shows its price and charges its counter; its face changes with what it can sell.
    engine::AssetValidator::RequireFields<ButtonPriceUpdater>({"_priceList", "_priceText", "_buttonImage",
                                                               "_currencyContainer", "_buttonDisabledImage",
                                                               "_buttonActiveImage", "_button"}) &&
    LevelRules::RequireInLevel("a level's buy button buys on its board", &EntityCreateButton::_entityController,
                               "_entityController", "the button would sell nothing") &&
    engine::AssetValidator::RequireFields<LevelUpSpawnCar_Button>(
        {"_vehicleCreateButton", "_changeSpawnEntity", "_newCarImage", "_carsSprites", "_currentValue", "_nextValue"}) &&
    engine::AssetValidator::AddCheck<LevelUpSpawnCar_Button>("upgrades stay within the vehicle levels",
                                                             &EconomyRules::CheckUpgradeButton) &&
    LevelRules::RequireInLevel("a level's upgrades reach its board", &ChangeSpawnEntity::_vehicleController,
                               "_vehicleController", "upgrades would not change what is bought") &&
    // A kill reward flies a copy of the coin from where the zombie died to the counter it pays.
    engine::AssetValidator::RequireFields<CurrencyManager>(
        {"_levelBehaviour", "_coinContainer", "_animationFinishPoint", "_currencyItem", "_canvas"});

}  // namespace

bool EconomyRules::IsProgressKey(std::string_view key) {
    if (key == LevelAdjustor::LevelKey || key == LevelAdjustor::PreviousLevelKey || key == CarSpawnLevelKey)
        return true;
    // A number must follow the prefix: "LevelSucceed_7" is a progress key, but "LevelSucceed_" and
    // "LevelSucceed_x" are not.
    return key.starts_with(LevelSucceedPrefix) && IsNumber(key.substr(LevelSucceedPrefix.size()));
}

void EconomyRules::CheckCurrencyIds(const engine::ValidationContext& context, engine::LoadReport& report) {
    // Holds the first currency seen with each id, so that the report on a later one can name it.
    std::map<std::string, const CollectableModel*> owners;
    context.ForEach<CollectableModel>([&](const CollectableModel& currency) {
        const std::string& id = currency.Id();
        if (id.empty()) return;  // reported as a required field
        if (IsProgressKey(id)) {
            context.Report(report, currency, "_id",
                           "'" + id +
                               "' is a key the game keeps the player's progress under: the balance would "
                               "overwrite it");
            // A progress key gets no owner, so two currencies using the same one are each reported
            // for that and not as duplicates.
            return;
        }
        // An existing entry is left alone, so when three currencies share an id, the second and
        // the third are both reported against the first.
        const auto [first, added] = owners.try_emplace(id, &currency);
        if (!added) {
            context.Report(report, currency, "_id",
                           "'" + id + "' is already the id of " + first->second->assetPath() +
                               ": both currencies would keep their balance under one key");
        }
    });
}

void EconomyRules::CheckPriceList(const PriceListModel& prices, const engine::ValidationContext& context,
                                  engine::LoadReport& report) {
    const auto& cost = prices._priceList.cost;
    if (cost.empty()) {
        context.Report(report, prices, "_priceList.cost", "is empty: a button selling from it would have no price");
        return;
    }
    for (std::size_t i = 0; i < cost.size(); ++i) {
        // Zero is accepted as a price. The loop goes on after a bad entry, so each one is reported
        // under its own index.
        if (cost[i].Amount >= 0) continue;
        context.Report(report, prices, "_priceList.cost[" + std::to_string(i) + "].Amount",
                       "is " + std::to_string(cost[i].Amount) + ": a price below zero would pay the buyer");
    }
}

void EconomyRules::CheckUpgradeButton(const LevelUpSpawnCar_Button& button, const engine::ValidationContext& context,
                                      engine::LoadReport& report) {
    const PriceListModel* prices = button._priceList.Get();
    if (!prices) return;  // reported as a required field
    const int upgrades = static_cast<int>(prices->_priceList.cost.size());
    // The levels are counted from the enum's entries, so adding a vehicle raises the limit without
    // a change here.
    const int vehicleLevels = static_cast<int>(EngineEnumInfo(EntityType{}).Entries().size());
    // Levels start at 0, so the top one is one less than their number: with 10 levels, 9 upgrades
    // lead from 0 to 9, and a tenth would lead past the last.
    if (upgrades > vehicleLevels - 1) {
        context.Report(report, button, "_priceList",
                       "sells " + std::to_string(upgrades) + " upgrades, but there are only " +
                           std::to_string(vehicleLevels) + " vehicle levels (" + std::to_string(vehicleLevels - 1) +
                           " upgrades at most)");
    }
    // The button picks its picture by the level an upgrade leads to. Three upgrades lead to levels
    // 1 to 3, and index 3 exists only in a list of at least four.
    const std::size_t pictures = static_cast<std::size_t>(upgrades) + 1;
    // An empty list is not reported here, as the pictures are already among the required fields.
    if (!button._carsSprites.empty() && button._carsSprites.size() < pictures) {
        context.Report(report, button, "_carsSprites",
                       "holds " + std::to_string(button._carsSprites.size()) + " pictures; the button shows the " +
                           "vehicle of every level it upgrades to, so it needs " + std::to_string(pictures));
    }
}

}  // namespace game
