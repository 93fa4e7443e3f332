#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/economy/CoinSource.h"
#include "game/stats/StatType.h"

namespace engine {
class World;
}  // namespace engine

namespace game {
class CurrencyContainer;
class LevelBehaviour;
}  // namespace game

namespace crushlane {

// What happened in the first level a headless run plays, for `crushlane balance`: the outcome,
// how long it took from the play button to the end, and what the player earned, spent and did.
class RunResult {
public:
    explicit RunResult(const engine::World& world);
    ~RunResult();
    RunResult(const RunResult&) = delete;
    RunResult& operator=(const RunResult&) = delete;

    bool Finished() const { return finished_; }
    // The highest vehicle level the player reached, as the automatic player saw it on its board.
    void NoteVehicleLevel(int level);

    // One JSON object; false, with `error` set, when the file cannot be written.
    bool Write(const std::filesystem::path& file, int level, std::string& error) const;

private:
    void OnStarted(game::LevelBehaviour& level);
    void OnGameOver(game::LevelBehaviour& level, bool succeed);
    void OnCoins(game::CurrencyContainer& counter, std::int32_t change, game::CoinSourceKind source);
    void OnCounted(game::StatType type, int value);

    const engine::World& world_;
    std::string levelName_;
    bool started_ = false;
    bool finished_ = false;
    bool won_ = false;
    double startedAt_ = 0.0;
    double seconds_ = 0.0;
    std::int64_t coinsEarned_ = 0;
    std::int64_t coinsSpent_ = 0;
    int kills_ = 0;
    int purchases_ = 0;
    int merges_ = 0;
    int topVehicleLevel_ = 0;
};

}  // namespace crushlane
