#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/pool/PlainPoolRegistry.h"
#include "game/pool/PoolSystem/Pool.h"
#include "game/pool/PoolSystem/SceneObjectPool.h"
#include "game/runtime/SingletonBehaviour.h"

namespace game::Remote::Plugins::PoolSystem {

// A second, smaller registry beside the game's PoolManager: plain-object pools and scene-object
// pools only, a scene-object pool always keyed by its template's name. Nothing in the game uses it.
class PoolController : public SingletonBehaviour<PoolController> {
public:
    // Default parent of scene-object pools made without one.
    engine::Ref<engine::SceneObject> _poolParent;

    template <class T>
    Pool<T>& CreatePool(int initialObjectCount, typename Pool<T>::Initializer initializer) {
        return plainPools_.template ByType<T>(initialObjectCount, std::move(initializer));
    }
    // None when `key` already holds a pool of another element type.
    template <class T>
    Pool<T>* CreatePool(std::int32_t key, int initialObjectCount, typename Pool<T>::Initializer initializer) {
        return plainPools_.template ByKey<T>(key, initialObjectCount, std::move(initializer));
    }

    // The pool registered under the template's name; made on the first call, under `parent` or
    // else `_poolParent`. A second template of the same name shares the first one's pool.
    SceneObjectPool& CreateSceneObjectPool(const engine::SceneObject& obje, int initialObjectCount,
                                           engine::SceneObject* parent = nullptr);
    // A clone from the pool registered under `obje`'s name; none, with "Pool doesn't exists!" logged
    // as an error, when there is none.
    engine::SceneObject* GetSceneObject(const engine::SceneObject& obje, engine::SceneObject* parent = nullptr);
    void ReturnSceneObjectToPool(engine::SceneObject& obje);

    const std::map<std::int32_t, std::unique_ptr<Pool<>>>& HashPools() const { return plainPools_.HashPools(); }
    const std::map<std::type_index, std::unique_ptr<Pool<>>>& TypePools() const { return plainPools_.TypePools(); }
    const std::map<std::string, std::unique_ptr<SceneObjectPool>, std::less<>>& SceneObjectPools() const {
        return sceneObjectPools_;
    }

    ENGINE_FIELDS;

    static constexpr std::string_view MissingPoolText = "Pool doesn't exists!";

private:
    bool TryGetSceneObjectPool(std::string_view id, SceneObjectPool*& pool) const;

    game::Pool::PlainPoolRegistry<Pool> plainPools_;
    std::map<std::string, std::unique_ptr<SceneObjectPool>, std::less<>> sceneObjectPools_;
};

}  // namespace game::Remote::Plugins::PoolSystem
