#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct EnemySettings;

// How many zombies, waves and lines a spawner's waves may hold, and how long its pauses may be.
// A count authored by mistake (2147483647) would otherwise have the spawner clone zombies until
// the machine runs out of memory, a long list of empty waves or lines would keep a level from
// ending for hours, and a pause that is not a number never ends. Validation refuses what play
// refuses, with the same words; in play what is refused is dropped (see each limit).
struct WaveLimits {
    // Waves one spawner runs; the waves after are dropped.
    static constexpr std::size_t MaxWaves = 100;
    // Lines one wave holds; the lines after are dropped.
    static constexpr std::size_t MaxLinesPerWave = 100;
    // Zombies one line brings (its `count` less its `createdCount`); a line over it brings none.
    static constexpr std::int64_t MaxLineCount = 1000;
    // Zombies all the waves of one spawner bring together, counted line by line in the order they
    // come; the line that would go over, and every later one that would, brings none.
    static constexpr std::int64_t MaxEnemiesPerSpawner = 5000;
    // Seconds of one pause (`_waveCooldown`, `_entitySpawnCooldown`); a longer one, or one that is
    // not a number, is cut to this.
    static constexpr float MaxPauseSeconds = 600.0f;

    // Why a spawner may not run `waves` waves; none when it may.
    static std::optional<std::string> RefuseWaveCount(std::size_t waves);
    // Why a wave may not hold `lines` lines; none when it may.
    static std::optional<std::string> RefuseLineCount(std::size_t lines);
    // Why a line may not bring its zombies after the lines before it brought `broughtBefore`, and
    // the field it says so of ("count" or "createdCount"); none when it may.
    struct Refusal {
        const char* field;
        std::string message;
    };
    static std::optional<Refusal> RefuseLine(const EnemySettings& line, std::int64_t broughtBefore);
    // The zombies a line brings: its count less those already spawned, none below zero.
    static std::int64_t Brought(const EnemySettings& line);
    // Why a pause of `seconds` is not kept as it is; none when it is.
    static std::optional<std::string> RefusePause(float seconds);
};

}  // namespace game
