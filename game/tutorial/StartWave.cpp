/*
 * Starts enemy waves on the spawner through a method registered by name, with a flag choosing
 * between the whole sequence and one wave.
 */
#include "game/tutorial/StartWave.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"

namespace game {

ENGINE_REGISTER_TYPE(StartWave);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    engine::RegisterMethod<StartWave>("StartWaves", &StartWave::StartWaves);
    return true;
}();
}  // namespace

void StartWave::StartWaves() {
    EnemySpawner* spawner = _enemySpawner.Get();
    if (!spawner) {
        engine::Log::Error("StartWave has no enemy spawner; no wave starts", this);
        return;
    }
    if (_startAllWave) {
        spawner->StartWaveManual();
    } else {
        // Only this branch hands over OnWaveFinished, so what is bound to it does not hear of the
        // whole sequence.
        spawner->StartWaveManually(&OnWaveFinished, this);
    }
}

ENGINE_DESCRIBE(StartWave, self, fields) {
    fields("_enemySpawner", self._enemySpawner)("_startAllWave", self._startAllWave)("OnWaveFinished",
                                                                                      self.OnWaveFinished);
}

}  // namespace game
