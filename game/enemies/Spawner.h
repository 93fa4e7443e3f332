#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// A plain spawner without waves or pools: a clone of `enemy` at a random line every `_coolDown`
// seconds.
class Spawner : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> _lines;
    engine::Ref<engine::SceneObject> enemy;
    float _coolDown = 0.0f;
    // Time since the scene loaded at which the next clone is due.
    float _nextSpawn = 0.0f;

    void OnUpdate() override;
    ENGINE_FIELDS;
};

}  // namespace game
