#pragma once

namespace engine {
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game {

class StatsManager;

// The data rules of the level statistics, checked by `crushlane validate`: a row for every
// statistic, each with its texts, and a counter to pay the reward into. Registered with the
// validator from StatsRules.cpp.
class StatsRules {
public:
    static void CheckRows(const StatsManager& stats, const engine::ValidationContext& context,
                          engine::LoadReport& report);
};

}  // namespace game
