#pragma once

#include "engine/core/SceneObject.h"

namespace game::Remote::Plugins::PoolSystem {

// The same shortcuts as the game's, on PoolController.
class TarnPoolExtensions {
public:
    static void Recycle(engine::SceneObject& g);
    static engine::SceneObject* Spawn(const engine::SceneObject& obje, engine::SceneObject* parent = nullptr);
};

}  // namespace game::Remote::Plugins::PoolSystem
