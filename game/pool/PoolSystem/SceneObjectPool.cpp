/*
 * Forwards each call to the game::Pool scene-object pool held by value in pool_, adding no state
 * or checks of its own. The constructor therefore makes the initial clones at once, and GetObject
 * and ReturnObjectToPool move objects between that pool's idle and active lists.
 */
#include "game/pool/PoolSystem/SceneObjectPool.h"

namespace game::Remote::Plugins::PoolSystem {

SceneObjectPool::SceneObjectPool(const engine::SceneObject& obje, engine::SceneObject* poolParent,
                                 int initialObjectCount)
    : pool_(obje, poolParent, initialObjectCount) {}

void SceneObjectPool::SetObjectCount(int objectCount) { pool_.SetObjectCount(objectCount); }

engine::SceneObject* SceneObjectPool::GetObject(engine::SceneObject* parent) { return pool_.GetObject(parent); }

void SceneObjectPool::ReturnObjectToPool(engine::SceneObject& obj) { pool_.ReturnObjectToPool(obj); }

// A reference to the live list inside pool_, not a snapshot: lending or giving back an object
// changes it, so do neither while iterating over it.
const std::vector<engine::Ref<engine::SceneObject>>& SceneObjectPool::ActiveObjects() const {
    return pool_.ActiveObjects();
}

const std::vector<engine::Ref<engine::SceneObject>>& SceneObjectPool::DeactiveObjects() const {
    return pool_.DeactiveObjects();
}

engine::SceneObject* SceneObjectPool::Template() const { return pool_.Template(); }

engine::SceneObject* SceneObjectPool::PoolParent() const { return pool_.PoolParent(); }

}  // namespace game::Remote::Plugins::PoolSystem
