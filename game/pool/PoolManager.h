#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/pool/ComponentPool.h"
#include "game/pool/PlainPoolRegistry.h"
#include "game/pool/Pool.h"
#include "game/pool/SceneObjectPool.h"
#include "game/runtime/SingletonBehaviour.h"

namespace game::Pool {

// The registry through which the game reaches its pools: plain-object pools by element type or
// integer key, scene-object pools and component pools by item type. Pools are made on the first
// request and kept for the manager's life. The maps exist from construction and the manager does
// nothing when created, so other components may register pools from their own creation, in any
// order.
class PoolManager : public SingletonBehaviour<PoolManager> {
public:
    using ItemType = std::optional<std::string_view>;
    template <class T>
    using SceneObjectPoolMap = std::map<std::string, std::unique_ptr<T>, std::less<>>;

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

    // The pool of the item type (the template's name when none is given); made on the first call,
    // under `parent` or else the manager's `_poolParent`.
    SceneObjectPool& CreateSceneObjectPool(const engine::SceneObject& obje, int initialObjectCount,
                                           engine::SceneObject* parent = nullptr, ItemType itemType = std::nullopt);
    // A clone from the pool of the item type (the template's name when none is given); none, with
    // "Pool doesn't exists!" logged as an error, when there is no such pool.
    engine::SceneObject* GetSceneObject(const engine::SceneObject& obje, engine::SceneObject* parent = nullptr,
                                        ItemType itemType = std::nullopt);
    void ReturnSceneObjectToPool(engine::SceneObject& obje, ItemType itemType = std::nullopt);

    // The component pool of the item type; made on the first call with idle clones under `parent`
    // (none: the scene root). None when the item type pools another component type, or when the
    // template has no T to pool.
    template <class T>
    ComponentPool<T>* CreateObjectPool(std::string_view itemType, const engine::SceneObject& templateObject,
                                       int initialObjectCount, engine::SceneObject* parent = nullptr) {
        auto found = entityItemPools_.find(itemType);
        if (found == entityItemPools_.end()) {
            const T* component = templateObject.GetComponent<T>();
            if (!component) {
                engine::Log::Error("'" + templateObject.name() + "' has no " + std::string(engine::ShortTypeName(typeid(T))) +
                                       " to pool as '" + std::string(itemType) + "'",
                                   this);
                return nullptr;
            }
            const int admitted = AdmitInitialCount(itemType, initialObjectCount);
            found = entityItemPools_
                        .emplace(std::string(itemType), std::make_unique<ComponentPool<T>>(*component, parent, admitted))
                        .first;
        }
        return dynamic_cast<ComponentPool<T>*>(found->second.get());
    }

    template <class T>
    T* GetObjectItem(std::string_view itemType, engine::SceneObject* parent = nullptr) {
        const auto found = entityItemPools_.find(itemType);
        if (found == entityItemPools_.end()) {
            engine::Log::Error(MissingPoolText, {this, itemType});
            return nullptr;
        }
        auto* pool = dynamic_cast<ComponentPool<T>*>(found->second.get());
        if (!pool) {
            engine::Log::Info(MissingPoolText, {this, itemType});
            return nullptr;
        }
        return pool->GetComponentObject(parent);
    }

    template <class T>
    void ReturnComponentObjectToPool(std::string_view itemType, T& obje) {
        const auto found = entityItemPools_.find(itemType);
        auto* pool = found == entityItemPools_.end() ? nullptr : dynamic_cast<ComponentPool<T>*>(found->second.get());
        if (!pool) {
            ReportNoPoolToReturnTo(itemType, obje.sceneObject().name(), found != entityItemPools_.end());
            return;
        }
        pool->ReturnComponentObjectToPool(obje);
    }

    const std::map<std::int32_t, std::unique_ptr<Pool<>>>& HashPools() const { return plainPools_.HashPools(); }
    const std::map<std::type_index, std::unique_ptr<Pool<>>>& TypePools() const { return plainPools_.TypePools(); }
    const SceneObjectPoolMap<SceneObjectPool>& SceneObjectPools() const { return sceneObjectPools_; }
    const SceneObjectPoolMap<ComponentPool<>>& EntityItemPools() const { return entityItemPools_; }

    ENGINE_FIELDS;

    static constexpr std::string_view MissingPoolText = "Pool doesn't exists!";

    // Objects the scene-object and component pools of this manager made up front, together; bounded
    // by PoolLimits.
    std::int64_t InitialObjectsMade() const { return initialObjectsMade_; }

private:
    // The count a new pool may make up front (PoolLimits): `requested`, or 0 with an error when
    // that is refused. Counted against the manager's budget.
    int AdmitInitialCount(std::string_view itemType, int requested);
    void ReportNoPoolToReturnTo(std::string_view itemType, const std::string& objectName, bool otherType);

    PlainPoolRegistry<Pool> plainPools_;
    SceneObjectPoolMap<SceneObjectPool> sceneObjectPools_;
    SceneObjectPoolMap<ComponentPool<>> entityItemPools_;
    std::int64_t initialObjectsMade_ = 0;
};

}  // namespace game::Pool
