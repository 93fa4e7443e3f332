/*
 * Plays the count-up of the statistics rows as one routine that starts each row's own routine and
 * waits for its callback before moving on.
 */
#include "game/stats/StatsAnimation.h"

#include <cstddef>

#include "engine/core/TypeOf.h"
#include "engine/routine/Waits.h"
#include "game/stats/StatsManager.h"

namespace game {

ENGINE_REGISTER_TYPE(StatsAnimation);

namespace {
constexpr float OpeningPauseSeconds = 1.0f;
}  // namespace

void StatsAnimation::StartStatsAnmiation(std::function<void()> OnCompleted) { RunAnimations(std::move(OnCompleted)); }

bool StatsAnimation::RunAnimations(std::function<void()> Completed) {
    // On false, Completed is dropped without being called, so the caller has to carry on by
    // itself, as StatsManager::OpenStats does.
    if (!isActiveAndEnabled()) return false;
    StartRoutine(Animations(std::move(Completed)));
    return true;
}

engine::Routine StatsAnimation::Animations(std::function<void()> Completed) {
    co_await engine::Seconds{OpeningPauseSeconds};
    // By index, and the manager looked up again after each wait: the map is not held across one.
    for (std::size_t index = 0;; ++index) {
        const StatsManager* stats = _statsManager.Get();
        // A manager that is gone ends the count-up early, but Completed is still called.
        if (!stats || index >= stats->statItems.size()) break;
        StatItem* row = stats->statItems.Entries()[index].second.Get();
        if (!row) continue;
        bool done = false;
        // The callback may hold `done` by reference because the flag lives in this routine's
        // frame, which stays in place while the routine waits.
        StartRoutine(row->ChangeValue([&done] { done = true; }));
        co_await engine::Until([&done] { return done; });
    }
    if (Completed) Completed();
}

ENGINE_DESCRIBE(StatsAnimation, self, fields) { fields("_statsManager", self._statsManager); }

}  // namespace game
