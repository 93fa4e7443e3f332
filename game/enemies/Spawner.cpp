/*
 * Clones one object at randomly picked places on a timer until a limit is reached. The authored
 * limit is only reported on enabling; OnUpdate applies the clamped value each frame, so a limit
 * changed during play takes effect at once.
 */
#include "game/enemies/Spawner.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

namespace game {

ENGINE_REGISTER_TYPE(Spawner);

// Limits of -3, 20 and 7000 give 0, 20 and 5000.
int Spawner::EffectiveLimit(int spawnLimit) {
    return std::clamp<int>(spawnLimit, 0, static_cast<int>(WaveLimits::MaxEnemiesPerSpawner));
}

// The text starts at "is" because the caller puts the field's name in front of it.
std::optional<std::string> Spawner::RefuseSpawnLimit(int spawnLimit) {
    if (spawnLimit < 0) return "is " + std::to_string(spawnLimit) + ": a spawner makes 0 clones or more, so it makes none";
    if (spawnLimit > WaveLimits::MaxEnemiesPerSpawner) {
        return "is " + std::to_string(spawnLimit) + ": a spawner makes at most " +
               std::to_string(WaveLimits::MaxEnemiesPerSpawner) + " clones, so it stops there";
    }
    return std::nullopt;
}

void Spawner::OnEnable() {
    if (const std::optional<std::string> refusal = RefuseSpawnLimit(_spawnLimit)) {
        engine::Log::Error("Spawner._spawnLimit: " + *refusal, this);
    }
}

void Spawner::OnUpdate() {
    if (spawned_ >= EffectiveLimit(_spawnLimit)) return;
    const float now = engine::Time::timeSinceLevelLoad();
    if (now <= _nextSpawn) return;
    // Counted from now rather than from the missed due time, so a slow frame causes no burst: with
    // a cool-down of 2, a turn at 5.1 makes the next one due after 7.1. It is set before the
    // checks below, so a failed turn also waits out the cool-down.
    _nextSpawn = now + _coolDown;
    const engine::SceneObject* original = enemy.Get();
    if (_lines.empty() || !original) return;
    const int pick = engine::Random::Range(0, static_cast<int>(_lines.size()));
    const engine::SceneObject* line = _lines[static_cast<std::size_t>(pick)].Get();
    if (!line) return;
    engine::Instantiate(*original, line->transform().position(), line->transform().rotation());
    // Reached only after a clone was made, so turns without an original or a line use up none of
    // the limit.
    ++spawned_;
}

ENGINE_DESCRIBE(Spawner, self, fields) {
    fields("_lines", self._lines)("enemy", self.enemy)("_coolDown", self._coolDown)("_spawnLimit", self._spawnLimit);
}

}  // namespace game
