/*
 * Runs the level's waves as coroutines that take zombies from the pool one at a time, place them
 * and start them on a path. OnEnable cuts the authored waves to WaveLimits before anything is
 * counted, and the level's start event or a direct call then launches a routine. Both routines
 * draw from the same waves, whose lines remember what has been spawned, so what one has used the
 * other cannot bring again. Deaths come back through a shared event that empties _enemies. The
 * routines wait on that list, and together with _wavesDone it decides the win.
 */
#include "game/enemies/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/routine/Waits.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/enemies/WaveLimits.h"
#include "game/level/GameManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelState.h"
#include "game/pool/PoolManager.h"
#include "game/stats/StatsManager.h"
#include "game/vehicles/PathController.h"

namespace game {

ENGINE_REGISTER_TYPE(EnemySpawner);

// Changes to the count go through this setter, which keeps the label in step with it; without a
// label only the number changes.
void EnemySpawner::RemainingEnemies(std::int32_t value) {
    _remainingEnemies = value;
    if (engine::Text* text = remainingText.Get()) text->text(std::to_string(value));
}

void EnemySpawner::OnEnable() {
    _poolManager = Pool::PoolManager::Instance();
    EnemyCombatBehaviour::OnDeathEvent.Add(*this, &EnemySpawner::OnEnemyDeath);
    // The flag keeps the start listener from being added twice, which would launch two wave
    // routines for one level start.
    if (!listensToStart_) {
        LevelBehaviour::Started.Add(*this, &EnemySpawner::LevelStarted);
        listensToStart_ = true;
    }
    // This has to come before the sum: it bounds the total, and so makes the narrowing cast and
    // the reserve below harmless whatever was authored.
    RefuseWhatIsOverLimits();
    std::int64_t remaining = 0;  // at most WaveLimits::MaxEnemiesPerSpawner once refused
    for (const Wave& wave : _waves) {
        // A line with count 5 and createdCount 2 adds 3, the same number that GetEnemyType will
        // still hand out.
        for (const EnemySettings& line : wave.enemies) remaining += WaveLimits::Brought(line);
    }
    RemainingEnemies(static_cast<std::int32_t>(remaining));
    // Room for every zombie of the level, so that spawning never grows the list in play.
    _enemies.reserve(static_cast<std::size_t>(remaining));
}

void EnemySpawner::RefuseWhatIsOverLimits() {
    const auto refuse = [this](const std::string& field, const std::string& message) {
        engine::Log::Error("EnemySpawner." + field + ": " + message, this);
    };
    // The wave list is shortened before its lines are looked at, so dropped waves use up none of
    // the zombie budget.
    if (const std::optional<std::string> refusal = WaveLimits::RefuseWaveCount(_waves.size())) {
        refuse("_waves", *refusal);
        _waves.erase(_waves.begin() + static_cast<std::ptrdiff_t>(WaveLimits::MaxWaves), _waves.end());
    }
    // The running total holds accepted lines only. With 4800 accepted, a line of 300 is refused,
    // yet a later line of 200 still fits, since it reaches exactly 5000.
    std::int64_t brought = 0;
    for (std::size_t w = 0; w < _waves.size(); ++w) {
        const std::string wave = "_waves[" + std::to_string(w) + "]";
        std::vector<EnemySettings>& lines = _waves[w].enemies;
        if (const std::optional<std::string> refusal = WaveLimits::RefuseLineCount(lines.size())) {
            refuse(wave + ".enemies", *refusal);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(WaveLimits::MaxLinesPerWave), lines.end());
        }
        for (std::size_t l = 0; l < lines.size(); ++l) {
            EnemySettings& line = lines[l];
            if (const std::optional<WaveLimits::Refusal> refusal = WaveLimits::RefuseLine(line, brought)) {
                refuse(wave + ".enemies[" + std::to_string(l) + "]." + refusal->field, refusal->message);
                // Equal counts make CanCreate false and Brought zero, so the line stays in the
                // list, and keeps its index, without spawning.
                line.createdCount = line.count;  // brings none
                continue;
            }
            brought += WaveLimits::Brought(line);
        }
    }
    // Pointers to the members are paired with their field names so that one loop can both report a
    // pause and correct it in place.
    for (auto [field, seconds] : {std::pair<const char*, float*>{"_waveCooldown", &_waveCooldown},
                                  std::pair<const char*, float*>{"_entitySpawnCooldown", &_entitySpawnCooldown}}) {
        // A pause that is not a number becomes 0 and one of 900 seconds becomes 600; others,
        // negative ones included, stay as they are.
        if (const std::optional<std::string> refusal = WaveLimits::RefusePause(*seconds)) {
            refuse(field, *refusal);
            *seconds = std::isnan(*seconds) ? 0.0f : WaveLimits::MaxPauseSeconds;
        }
    }
}

void EnemySpawner::OnDisable() {
    EnemyCombatBehaviour::OnDeathEvent.Remove(*this, &EnemySpawner::OnEnemyDeath);
    if (listensToStart_) {
        LevelBehaviour::Started.Remove(*this, &EnemySpawner::LevelStarted);
        listensToStart_ = false;
    }
}

// Does nothing when OnDisable has already removed the listener, because the flag is then false.
void EnemySpawner::OnDestroy() {
    if (listensToStart_) {
        LevelBehaviour::Started.Remove(*this, &EnemySpawner::LevelStarted);
        listensToStart_ = false;
    }
}

void EnemySpawner::LevelStarted(LevelBehaviour& /*level*/) { StartWave(); }

void EnemySpawner::StartWave() {
    if (startWithLevel) StartRoutine(WaveRoutine());
}

// Setting the flag first is what lets StartWave pass its own test; the flag stays set afterwards.
void EnemySpawner::StartWaveManual() {
    startWithLevel = true;
    StartWave();
}

void EnemySpawner::StartWaveManually(engine::BindableEvent<>* OnWaveComplated, engine::Object* eventOwner) {
    // A refused request returns silently and its event is not invoked. The range test is also what
    // allows ManualWaveRoutine to index _waves without one.
    if (_wavesDone) return;
    if (waveIndex < 0 || static_cast<std::size_t>(waveIndex) >= _waves.size()) return;
    StartRoutine(ManualWaveRoutine(OnWaveComplated, engine::Ref<engine::Object>(eventOwner), eventOwner != nullptr));
}

// A missing level counts as not in play, so Spawn then places nothing and SetWavesDone does not
// win.
bool EnemySpawner::IsInGame() const {
    const LevelBehaviour* level = _levelBehaviour.Get();
    return level && level->levelState == LevelState::Game;
}

engine::Routine EnemySpawner::WaveRoutine() {
    // The first wave waits twice the usual pause: with a cool-down of 5 seconds it starts after
    // 10.
    co_await engine::Seconds{2.0f * _waveCooldown};
    for (std::size_t index = 0; index < _waves.size(); ++index) {
        // With waveIndex 2 and four waves, indices 2 and 3 run and are announced as waves 3 and 4.
        if (static_cast<std::int32_t>(index) < waveIndex) continue;
        if (OnWaveStarted.HasListeners()) OnWaveStarted.Raise(static_cast<std::int32_t>(index) + 1);
        // GetEnemyType spends one zombie per call, so it is called once per turn. The zombie is
        // spent even if TakeAndSpawn fails, which guarantees that the loop ends.
        for (EnemyType type = _waves[index].GetEnemyType(); type != EnemyType::Null;
             type = _waves[index].GetEnemyType()) {
            TakeAndSpawn(type);
            co_await engine::Seconds{_entitySpawnCooldown};
        }
        // The last wave is not waited for: the waves are marked done while its zombies may still
        // live, and the death of the last one then wins.
        if (index + 1 < _waves.size()) {
            co_await engine::Until([this] { return HasNoEnemies(); });
            co_await engine::Seconds{_waveCooldown};
        }
        // Once the level has left play, the remaining waves are given up.
        if (!IsInGame()) break;
    }
    SetWavesDone();
}

engine::Routine EnemySpawner::ManualWaveRoutine(engine::BindableEvent<>* OnWaveComplated,
                                                engine::Ref<engine::Object> owner, bool hasOwner) {
    const std::size_t index = static_cast<std::size_t>(waveIndex);
    if (OnWaveStarted.HasListeners()) OnWaveStarted.Raise(static_cast<std::int32_t>(index) + 1);
    for (EnemyType type = _waves[index].GetEnemyType(); type != EnemyType::Null; type = _waves[index].GetEnemyType()) {
        TakeAndSpawn(type);
        co_await engine::Seconds{_entitySpawnCooldown};
    }
    ++waveIndex;
    // Marked done before the wait below, so that the death which clears the final wave can already
    // win the level.
    if (static_cast<std::size_t>(waveIndex) == _waves.size()) SetWavesDone();
    co_await engine::Until([this] { return HasNoEnemies(); });
    // A Ref reads as null both when no owner was named and when the owner is gone; hasOwner tells
    // the two apart, so an event without an owner is still invoked.
    if (OnWaveComplated && (!hasOwner || owner.Get())) OnWaveComplated->Invoke();
}

void EnemySpawner::SetWavesDone() {
    _wavesDone = true;
    // The last zombie may have died during the last spawn cool-down, before the waves were done:
    // the win is tested here too, or such a level could never be won.
    if (_enemies.empty() && IsInGame()) {
        if (GameManager* manager = GameManager::Instance()) manager->Win();
    }
}

// The enum's own name is the pool key, so Zombie_2 is asked for as "Zombie_2". Null does not get
// here, because both routines stop at it.
void EnemySpawner::TakeAndSpawn(EnemyType type) {
    Pool::PoolManager* pools = _poolManager.Get();
    if (!pools) {
        problems_.Report(NoPoolManager, this, [this] {
            return "The enemy spawner '" + name() + "' found no PoolManager: no zombie is spawned";
        });
        return;
    }
    const std::string_view itemType = EngineEnumInfo(type).NameOf(static_cast<int>(type));
    EnemyCombatBehaviour* enemy = pools->GetObjectItem<EnemyCombatBehaviour>(itemType);
    if (enemy) Spawn(*enemy);
}

void EnemySpawner::Spawn(EnemyCombatBehaviour& enemy) {
    if (!IsInGame()) return;
    if (_spawnPoints.empty()) {
        problems_.Report(NoSpawnPoint, this, [this] {
            return "The enemy spawner '" + name() + "' has no _spawnPoints: its zombies stay where the pool put them";
        });
        return;
    }
    // The upper bound is exclusive, so the pick is a valid index; the empty list was turned away
    // above.
    const int pick = engine::Random::Range(0, static_cast<int>(_spawnPoints.size()));
    const engine::SceneObject* point = _spawnPoints[static_cast<std::size_t>(pick)].Get();
    if (!point) {
        problems_.Report(NoSpawnPoint, this, [this] {
            return "The enemy spawner '" + name() + "' has a spawn point that is gone";
        });
        return;
    }
    const int a = engine::Random::Range(-1, 1);
    // With the exclusive upper bound the shift is -1 or 0 along the world's x axis.
    enemy.transform().position(point->transform().position() + glm::vec3(static_cast<float>(a), 0.0f, 0.0f));
    // Registered only once a live spawn point is found, so a zombie that was not placed cannot
    // hold up the wait for an empty list.
    _enemies.emplace_back(enemy);
    const PathController* paths = PathController::Instance();
    engine::Path* path = paths ? paths->GetPath(&point->transform()) : nullptr;
    if (!path) {
        problems_.Report(NoPath, this, [this, point] {
            return "The spawn point '" + point->name() + "' of '" + name() + "' has no path: its zombies stand still";
        });
    }
    // Called even without a path. The zombie is already registered, so the wave is not clear until
    // it dies.
    enemy.SetEnemy(path);
}

void EnemySpawner::OnEnemyDeath(EnemyCombatBehaviour& _deathEnemy, bool _killedByTower) {
    RemainingEnemies(_remainingEnemies - 1);
    const auto found = std::find(_enemies.begin(), _enemies.end(), engine::Ref<EnemyCombatBehaviour>(_deathEnemy));
    // The death event covers zombies in general, so one that this spawner did not register stops
    // here and affects neither the kills nor the win.
    if (found == _enemies.end()) return;
    _enemies.erase(found);
    // Tower kills still clear the wave but are left out of the kill count and the statistics.
    if (!_killedByTower) {
        ++_killedEnemies;
        if (StatsManager* stats = StatsManager::Instance()) stats->IncreaseStats(StatType::Killed_Enemies);
    }
    // Counterpart of the test in SetWavesDone: whichever comes last, the final death or the end of
    // the waves, finds both conditions true and wins.
    if (_enemies.empty() && _wavesDone) {
        if (GameManager* manager = GameManager::Instance()) manager->Win();
    }
}

ENGINE_DESCRIBE(EnemySpawner, self, fields) {
    fields("_spawnPoints", self._spawnPoints)("startWithLevel", self.startWithLevel)("_waves", self._waves)(
        "_waveCooldown", self._waveCooldown)("_entitySpawnCooldown", self._entitySpawnCooldown)(
        "remainingText", self.remainingText)("_levelBehaviour", self._levelBehaviour)(
        "waveIndex", self.waveIndex);
}

}  // namespace game
