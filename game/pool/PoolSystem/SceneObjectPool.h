#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/pool/SceneObjectPool.h"

namespace game::Remote::Plugins::PoolSystem {

// This registry's own scene-object pool: the same behaviour as the game's (first-in-first-out,
// growth by one clone named exactly like the template, checks on giving back), as a class of its own.
class SceneObjectPool {
public:
    SceneObjectPool(const engine::SceneObject& obje, engine::SceneObject* poolParent, int initialObjectCount);

    void SetObjectCount(int objectCount);
    engine::SceneObject* GetObject(engine::SceneObject* parent = nullptr);
    void ReturnObjectToPool(engine::SceneObject& obj);

    const std::vector<engine::Ref<engine::SceneObject>>& ActiveObjects() const;
    const std::vector<engine::Ref<engine::SceneObject>>& DeactiveObjects() const;
    engine::SceneObject* Template() const;
    engine::SceneObject* PoolParent() const;

private:
    game::Pool::SceneObjectPool pool_;
};

}  // namespace game::Remote::Plugins::PoolSystem
