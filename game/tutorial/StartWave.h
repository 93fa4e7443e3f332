#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemySpawner.h"

namespace game {

// Starts enemies from the level data: one wave by hand, or the spawner's whole sequence.
class StartWave : public engine::Behaviour {
public:
    engine::Ref<EnemySpawner> _enemySpawner;
    bool _startAllWave = false;
    // Raised once the single wave is cleared.
    engine::BindableEvent<> OnWaveFinished;

    void StartWaves();
    ENGINE_FIELDS;
};

}  // namespace game
