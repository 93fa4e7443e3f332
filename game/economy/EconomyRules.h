#pragma once

#include <string_view>

namespace engine {
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game {

// The data rules of the currencies, checked by `crushlane validate`: every counter shows and keeps
// a currency, and every currency keeps its balance under a stored-settings key of its own.
// Registered with the validator from EconomyRules.cpp.
class EconomyRules {
public:
    // True for the stored-settings keys the game keeps its progress under: "Level",
    // "PreviousLevel", "LevelSucceed_" and a level number, "CarSpawnLevel".
    static bool IsProgressKey(std::string_view key);
    // Ids set, each used by one currency only, none a progress key.
    static void CheckCurrencyIds(const engine::ValidationContext& context, engine::LoadReport& report);
};

}  // namespace game
