/*
 * Judges authored wave data against fixed limits and explains each refusal in words. The functions
 * change nothing: they return a reason or none, and the caller reports it and makes the
 * correction. RefuseLine relies on the caller to carry the running total from line to line.
 */
#include "game/enemies/WaveLimits.h"

#include <algorithm>
#include <cmath>

#include "game/enemies/EnemySettings.h"
#include "game/runtime/NumberText.h"

namespace game {

// Exactly MaxWaves is still accepted. The text leaves out the field's name, which the caller adds.
std::optional<std::string> WaveLimits::RefuseWaveCount(std::size_t waves) {
    if (waves <= MaxWaves) return std::nullopt;
    return "holds " + std::to_string(waves) + " waves: a spawner runs at most " + std::to_string(MaxWaves) +
           ", so the waves after the " + std::to_string(MaxWaves) + "th are dropped";
}

std::optional<std::string> WaveLimits::RefuseLineCount(std::size_t lines) {
    if (lines <= MaxLinesPerWave) return std::nullopt;
    return "holds " + std::to_string(lines) + " lines: a wave holds at most " + std::to_string(MaxLinesPerWave) +
           ", so the lines after the " + std::to_string(MaxLinesPerWave) + "th are dropped";
}

// Widened before subtracting, because 2147483647 less -1 would overflow 32 bits. A line with count
// 3 and createdCount 5 brings 0, not -2.
std::int64_t WaveLimits::Brought(const EnemySettings& line) {
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(line.count) - line.createdCount);
}

// The tests go from the line alone to the total, so a line that is too long by itself is reported
// as such even when the budget is also spent.
std::optional<WaveLimits::Refusal> WaveLimits::RefuseLine(const EnemySettings& line, std::int64_t broughtBefore) {
    if (line.createdCount < 0) {
        // Counted up from below zero, the line would bring more than its count.
        return Refusal{"createdCount", "is " + std::to_string(line.createdCount) +
                                           ": it counts the zombies already spawned, so it is 0 or more"};
    }
    const std::int64_t brought = Brought(line);
    if (brought > MaxLineCount) {
        return Refusal{"count", "is " + std::to_string(line.count) + ": a wave line brings at most " +
                                    std::to_string(MaxLineCount) + " zombies, so it brings none"};
    }
    // After 4800 zombies a line of 200 fits and one of 201 does not. A line that brings none
    // passes even when the budget is used up.
    if (brought > 0 && broughtBefore + brought > MaxEnemiesPerSpawner) {
        return Refusal{"count", "is " + std::to_string(line.count) + ": with the " + std::to_string(broughtBefore) +
                                    " zombies the waves bring before it, that is over the budget of " +
                                    std::to_string(MaxEnemiesPerSpawner) +
                                    " zombies per spawner, so it brings none"};
    }
    return std::nullopt;
}

std::optional<std::string> WaveLimits::RefusePause(float seconds) {
    // Tested first, because every comparison with NaN is false and the limit below would let it
    // through.
    if (std::isnan(seconds)) return "is not a number: a pause is a number of seconds, so it is 0";
    // Positive infinity is caught here as well; negative values pass unchanged.
    if (seconds > MaxPauseSeconds) {
        return "is " + NumberText::Of(seconds) + ": a pause lasts at most " + NumberText::Of(MaxPauseSeconds) +
               " seconds, so it is " + NumberText::Of(MaxPauseSeconds);
    }
    return std::nullopt;
}

}  // namespace game
