/*
 * Finds or makes scene-object pools by string key, and passes objects out of them and back.
 * Making, taking and returning work out the key alike, from the given item type or else the
 * object's own name, so an object taken under an explicit item type has to come back under that
 * same type. Component pools, made by the templates in the header, draw on the same running total
 * of initial objects.
 */
#include "game/pool/PoolManager.h"

#include "engine/core/TypeOf.h"
#include "game/pool/PoolLimits.h"

namespace game::Pool {

ENGINE_REGISTER_TYPE(PoolManager);

SceneObjectPool& PoolManager::CreateSceneObjectPool(const engine::SceneObject& obje, int initialObjectCount,
                                                    engine::SceneObject* parent, ItemType itemType) {
    const std::string_view key = itemType.value_or(obje.name());
    auto found = sceneObjectPools_.find(key);
    // For a key already registered the template, parent and count are ignored, and nothing more is
    // charged to the budget.
    if (found == sceneObjectPools_.end()) {
        engine::SceneObject* poolParent = parent ? parent : _poolParent.Get();
        const int admitted = AdmitInitialCount(key, initialObjectCount);
        found = sceneObjectPools_.emplace(std::string(key), std::make_unique<SceneObjectPool>(obje, poolParent, admitted))
                    .first;
    }
    return *found->second;
}

engine::SceneObject* PoolManager::GetSceneObject(const engine::SceneObject& obje, engine::SceneObject* parent,
                                                 ItemType itemType) {
    const std::string_view key = itemType.value_or(obje.name());
    const auto found = sceneObjectPools_.find(key);
    if (found == sceneObjectPools_.end()) {
        engine::Log::Error(MissingPoolText, {this, key});
        return nullptr;
    }
    return found->second->GetObject(parent);
}

void PoolManager::ReturnSceneObjectToPool(engine::SceneObject& obje, ItemType itemType) {
    const std::string_view key = itemType.value_or(obje.name());
    const auto found = sceneObjectPools_.find(key);
    if (found == sceneObjectPools_.end()) {
        ReportNoPoolToReturnTo(key, obje.name(), false);
        return;
    }
    found->second->ReturnObjectToPool(obje);
}

int PoolManager::AdmitInitialCount(std::string_view itemType, int requested) {
    if (const std::optional<std::string> refusal = PoolLimits::RefuseInitialCount(requested, initialObjectsMade_)) {
        engine::Log::Error("The pool '" + std::string(itemType) + "': initialObjectCount " + *refusal, this);
        return 0;
    }
    // A negative count is passed on as it is but must not lower the total, which would make room
    // for later pools.
    if (requested > 0) initialObjectsMade_ += requested;
    return requested;
}

// `otherType` tells a key with no pool from a key whose pool holds another component type; the
// scene-object map has one pool type, so its caller passes false.
void PoolManager::ReportNoPoolToReturnTo(std::string_view itemType, const std::string& objectName, bool otherType) {
    const std::string reason = otherType ? "' pools another component type" : "' has no pool";
    engine::Log::Error("'" + objectName + "' cannot be given back: item type '" + std::string(itemType) + reason, this);
}

ENGINE_DESCRIBE(PoolManager, self, fields) { fields("_poolParent", self._poolParent); }

}  // namespace game::Pool
