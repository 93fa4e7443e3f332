#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "engine/log/OnceReporter.h"
#include "game/enemies/EnemyType.h"
#include "game/enemies/Wave.h"

namespace game {

class EnemyCombatBehaviour;
class LevelBehaviour;

namespace Pool {
class PoolManager;
}

// Turns the level's waves into zombies: each taken from the pool of its kind, placed at a random
// spawn point and sent down that point's path. Counts what remains and what was killed, and wins
// the level once the waves are done and every zombie it sent is dead. The waves run all in one
// routine (from the level's start, or on request) or one per request for the tutorial.
class EnemySpawner : public engine::Behaviour {
public:
    // With the wave's number, counted from 1.
    engine::Event<std::int32_t> OnWaveStarted;

    std::vector<engine::Ref<engine::SceneObject>> _spawnPoints;
    bool startWithLevel = false;
    std::vector<Wave> _waves;
    float _waveCooldown = 0.0f;
    float _entitySpawnCooldown = 0.0f;
    engine::Ref<engine::Text> remainingText;
    engine::Ref<LevelBehaviour> _levelBehaviour;
    // The next wave to run by hand; the automatic routine skips the waves before it.
    std::int32_t waveIndex = 0;

    // Spawned and not yet dead.
    std::vector<engine::Ref<EnemyCombatBehaviour>> _enemies;

    std::int32_t RemainingEnemies() const { return _remainingEnemies; }
    // Also shows the count.
    void RemainingEnemies(std::int32_t value);
    std::int32_t KilledEnemies() const { return _killedEnemies; }
    bool WavesDone() const { return _wavesDone; }

    // Runs every wave, when startWithLevel is set.
    void StartWave();
    // Sets startWithLevel and runs every wave.
    void StartWaveManual();
    // Runs the wave at waveIndex; `OnWaveComplated` (may be none) is invoked once it is cleared.
    // When the event belongs to an object, name it as `eventOwner`: the event is then left alone
    // if its owner is gone by the time the wave is cleared.
    void StartWaveManually(engine::BindableEvent<>* OnWaveComplated, engine::Object* eventOwner = nullptr);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ENGINE_FIELDS;

private:
    engine::Routine WaveRoutine();
    engine::Routine ManualWaveRoutine(engine::BindableEvent<>* OnWaveComplated, engine::Ref<engine::Object> owner,
                                      bool hasOwner);
    void TakeAndSpawn(EnemyType type);
    void Spawn(EnemyCombatBehaviour& enemy);
    void OnEnemyDeath(EnemyCombatBehaviour& _deathEnemy, bool _killedByTower);
    void LevelStarted(LevelBehaviour& level);
    // Drops what the waves hold beyond WaveLimits, each with an error that uses validation's words.
    void RefuseWhatIsOverLimits();
    bool IsInGame() const;
    bool HasNoEnemies() const { return _enemies.empty(); }
    void SetWavesDone();

    enum Problem : unsigned { NoPoolManager = 1, NoEnemy = 2, NoSpawnPoint = 4, NoPath = 8, NoLevel = 16 };

    engine::Ref<Pool::PoolManager> _poolManager;
    std::int32_t _remainingEnemies = 0;
    std::int32_t _killedEnemies = 0;
    bool _wavesDone = false;
    bool listensToStart_ = false;
    engine::OnceReporter problems_;
};

}  // namespace game
