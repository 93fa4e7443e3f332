/*
 * Keeps scene-object pools under their template's name alone, looking the name up before it makes
 * a pool, takes from one or gives back to one. An object is returned by the name it has at that
 * moment, so it must still match the name its pool was registered under.
 */
#include "game/pool/PoolSystem/PoolController.h"

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"

namespace game::Remote::Plugins::PoolSystem {

ENGINE_REGISTER_TYPE(PoolController);

SceneObjectPool& PoolController::CreateSceneObjectPool(const engine::SceneObject& obje, int initialObjectCount,
                                                       engine::SceneObject* parent) {
    SceneObjectPool* pool = nullptr;
    if (TryGetSceneObjectPool(obje.name(), pool)) return *pool;
    engine::SceneObject* poolParent = parent ? parent : _poolParent.Get();
    auto made = std::make_unique<SceneObjectPool>(obje, poolParent, initialObjectCount);
    // The lookup above missed, so emplace inserts, and the reference stays good while the map
    // holds the pool.
    return *sceneObjectPools_.emplace(obje.name(), std::move(made)).first->second;
}

engine::SceneObject* PoolController::GetSceneObject(const engine::SceneObject& obje, engine::SceneObject* parent) {
    SceneObjectPool* pool = nullptr;
    if (!TryGetSceneObjectPool(obje.name(), pool)) {
        engine::Log::Error(MissingPoolText, {this, obje.name()});
        return nullptr;
    }
    return pool->GetObject(parent);
}

void PoolController::ReturnSceneObjectToPool(engine::SceneObject& obje) {
    SceneObjectPool* pool = nullptr;
    if (!TryGetSceneObjectPool(obje.name(), pool)) {
        // Without a pool the object is left as it was, still with the caller.
        engine::Log::Error("'" + obje.name() + "' cannot be given back: no pool is registered under its name", this);
        return;
    }
    pool->ReturnObjectToPool(obje);
}

// Sets `pool` on both outcomes, to null on a miss, so callers need not clear it. Keys are unique,
// so the first match is the only one.
bool PoolController::TryGetSceneObjectPool(std::string_view id, SceneObjectPool*& pool) const {
    for (const auto& [key, registered] : sceneObjectPools_) {
        if (key == id) {
            pool = registered.get();
            return true;
        }
    }
    pool = nullptr;
    return false;
}

ENGINE_DESCRIBE(PoolController, self, fields) { fields("_poolParent", self._poolParent); }

}  // namespace game::Remote::Plugins::PoolSystem
