/*
 * Looks up the PoolController instance on each call and passes the object on to it, so no
 * controller is cached here. When there is no instance the lookup logs an error, Recycle leaves
 * the object as it is and Spawn returns null.
 */
#include "game/pool/PoolSystem/TarnPoolExtensions.h"

#include "engine/log/Log.h"
#include "game/pool/PoolSystem/PoolController.h"

namespace game::Remote::Plugins::PoolSystem {

namespace {
PoolController* Controller() {
    PoolController* controller = PoolController::Instance();
    if (!controller) engine::Log::Error("There is no PoolController in the scene");
    return controller;
}
}  // namespace

void TarnPoolExtensions::Recycle(engine::SceneObject& g) {
    if (PoolController* controller = Controller()) controller->ReturnSceneObjectToPool(g);
}

engine::SceneObject* TarnPoolExtensions::Spawn(const engine::SceneObject& obje, engine::SceneObject* parent) {
    PoolController* controller = Controller();
    return controller ? controller->GetSceneObject(obje, parent) : nullptr;
}

}  // namespace game::Remote::Plugins::PoolSystem
