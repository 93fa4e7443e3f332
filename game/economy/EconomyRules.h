#pragma once

#include <string_view>

namespace engine {
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game {

class LevelUpSpawnCar_Button;
class PriceListModel;

// The data rules of the currencies, checked by `crushlane validate`: every counter shows and keeps
// a currency, and every currency keeps its balance under a stored-settings key of its own; price
// lists hold prices; the purchase buttons and the kill rewards have everything they use.
// Registered with the validator from EconomyRules.cpp.
class EconomyRules {
public:
    // True for the stored-settings keys the game keeps its progress under: "Level",
    // "PreviousLevel", "LevelSucceed_" and a level number, "CarSpawnLevel".
    static bool IsProgressKey(std::string_view key);
    // Ids set, each used by one currency only, none a progress key.
    static void CheckCurrencyIds(const engine::ValidationContext& context, engine::LoadReport& report);
    // At least one price, none below zero.
    static void CheckPriceList(const PriceListModel& prices, const engine::ValidationContext& context,
                               engine::LoadReport& report);
    // No upgrade past the top vehicle level, and a picture for every level the button shows.
    static void CheckUpgradeButton(const LevelUpSpawnCar_Button& button, const engine::ValidationContext& context,
                                   engine::LoadReport& report);
};

}  // namespace game
