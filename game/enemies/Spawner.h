#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/WaveLimits.h"

namespace game {

// A plain spawner without waves or pools: a clone of `enemy` at a random line every `_coolDown`
// seconds, until it has made `_spawnLimit` clones. Its clones are never taken back, so the limit
// keeps a forgotten spawner from cloning until the machine runs out of memory.
class Spawner : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> _lines;
    engine::Ref<engine::SceneObject> enemy;
    float _coolDown = 0.0f;
    // How many clones it makes in all; at most the zombie budget of one spawner (WaveLimits).
    int _spawnLimit = static_cast<int>(WaveLimits::MaxEnemiesPerSpawner);
    // Time since the scene loaded at which the next clone is due.
    float _nextSpawn = 0.0f;

    void OnEnable() override;
    void OnUpdate() override;
    // The clones made so far.
    int SpawnedCount() const { return spawned_; }
    // How many clones a limit lets a spawner make: none below 0, the budget above it.
    static int EffectiveLimit(int spawnLimit);
    // Why `_spawnLimit` is not kept as it is; none when it is (validation and play say the same).
    static std::optional<std::string> RefuseSpawnLimit(int spawnLimit);

    ENGINE_FIELDS;

private:
    int spawned_ = 0;
};

}  // namespace game
