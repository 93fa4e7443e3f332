/*
 * Passes each call to the PoolManager instance, looked up afresh through Manager. Without one an
 * error is logged, Recycle leaves the object untouched and Spawn returns null, so callers must be
 * ready for a null result.
 */
#include "game/pool/TarnPoolExtensions.h"

#include "engine/log/Log.h"
#include "game/pool/PoolManager.h"

namespace game::Pool {

namespace {
PoolManager* Manager() {
    PoolManager* manager = PoolManager::Instance();
    if (!manager) engine::Log::Error("There is no PoolManager in the scene");
    return manager;
}
}  // namespace

void TarnPoolExtensions::Recycle(engine::SceneObject& g) {
    if (PoolManager* manager = Manager()) manager->ReturnSceneObjectToPool(g);
}

engine::SceneObject* TarnPoolExtensions::Spawn(const engine::SceneObject& obje, engine::SceneObject* parent) {
    PoolManager* manager = Manager();
    return manager ? manager->GetSceneObject(obje, parent) : nullptr;
}

}  // namespace game::Pool
