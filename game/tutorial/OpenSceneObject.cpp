/*
 * Switches on a single scene object through a method registered by name; without a target the call
 * does nothing.
 */
#include "game/tutorial/OpenSceneObject.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(OpenSceneObject);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    // Data that binds this method depends on the exact string.
    engine::RegisterMethod<OpenSceneObject>("ActiveSceneObject", &OpenSceneObject::ActiveSceneObject);
    return true;
}();
}  // namespace

void OpenSceneObject::ActiveSceneObject() {
    if (engine::SceneObject* object = target.Get()) object->SetActive(true);
}

ENGINE_DESCRIBE(OpenSceneObject, self, fields) { fields("target", self.target); }

}  // namespace game
