/*
 * Listens to the game's level, coin and stat events and keeps the totals of one play. Counting
 * begins at construction, and the first game over freezes the outcome, the time, the coins and the
 * counts. Write then puts them into a file as one line of JSON. The world must outlive the object,
 * because the handlers read its clock.
 */
#include "app/RunResult.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/time/World.h"
#include "game/economy/CurrencyContainer.h"
#include "game/level/LevelBehaviour.h"
#include "game/stats/StatsManager.h"

namespace crushlane {

RunResult::RunResult(const engine::World& world) : world_(world) {
    game::LevelBehaviour::Started.Add(*this, &RunResult::OnStarted);
    game::LevelBehaviour::GameOver.Add(*this, &RunResult::OnGameOver);
    game::CurrencyContainer::CoinsChanged.Add(*this, &RunResult::OnCoins);
    game::StatsManager::Counted.Add(*this, &RunResult::OnCounted);
}

RunResult::~RunResult() {
    // Each registration of the constructor is undone here, since an event that kept one would call
    // into a destroyed object.
    game::LevelBehaviour::Started.Remove(*this, &RunResult::OnStarted);
    game::LevelBehaviour::GameOver.Remove(*this, &RunResult::OnGameOver);
    game::CurrencyContainer::CoinsChanged.Remove(*this, &RunResult::OnCoins);
    game::StatsManager::Counted.Remove(*this, &RunResult::OnCounted);
}

void RunResult::NoteVehicleLevel(int level) {
    topVehicleLevel_ = std::max(topVehicleLevel_, level);
}

void RunResult::OnStarted(game::LevelBehaviour& level) {
    // Later levels of the same run must not replace the name or the start time of the first.
    if (started_) return;
    started_ = true;
    levelName_ = level.name();
    startedAt_ = world_.clock().time;
}

void RunResult::OnGameOver(game::LevelBehaviour&, bool succeed) {
    if (finished_) return;
    finished_ = true;
    won_ = succeed;
    // A start at 2.5 s and an end at 62.5 s of game time give 60 seconds.
    seconds_ = world_.clock().time - startedAt_;
}

// Only the play counts: the prizes paid on the end screens come after the outcome.
void RunResult::OnCoins(game::CurrencyContainer&, std::int32_t change, game::CoinSourceKind) {
    if (finished_) return;
    if (change > 0) coinsEarned_ += change;
    // The change is negative here, so subtracting it adds to the total: -30 raises the coins spent
    // by 30.
    if (change < 0) coinsSpent_ -= change;
}

void RunResult::OnCounted(game::StatType type, int) {
    if (finished_) return;
    // Each event counts as one; the value that comes with it is not used.
    switch (type) {
        case game::StatType::Killed_Enemies: ++kills_; break;
        case game::StatType::Merged_Vehicles: ++merges_; break;
        case game::StatType::Purchased_Vehicles: ++purchases_; break;
    }
}

bool RunResult::Write(const std::filesystem::path& file, int level, std::string& error) const {
    const nlohmann::json result{{"level", level},          {"name", levelName_},      {"finished", finished_},   {"won", won_},
                                {"seconds", seconds_},      {"coinsEarned", coinsEarned_},
                                {"coinsSpent", coinsSpent_}, {"kills", kills_},        {"purchases", purchases_},
                                {"merges", merges_},        {"topVehicleLevel", topVehicleLevel_}};
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << result.dump() << "\n";
    // A file that did not open leaves the stream failed and the write above without effect, so
    // this check catches it too.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace crushlane
