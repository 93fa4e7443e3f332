/*
 * Switches on two scene objects through a method registered by name. Each reference is checked by
 * itself, so one that is absent does not keep the other hidden.
 */
#include "game/tutorial/OpenEntity.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(OpenEntity);

namespace {
[[maybe_unused]] const bool methodsRegistered = [] {
    // Data binds the method by this string, so the two must change together.
    engine::RegisterMethod<OpenEntity>("Open", &OpenEntity::Open);
    return true;
}();
}  // namespace

void OpenEntity::Open() {
    if (engine::SceneObject* button = _button.Get()) button->SetActive(true);
    if (engine::SceneObject* controller = _entityController.Get()) controller->SetActive(true);
}

ENGINE_DESCRIBE(OpenEntity, self, fields) {
    fields("_button", self._button)("_entityController", self._entityController);
}

}  // namespace game
