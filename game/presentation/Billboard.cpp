#include "game/presentation/Billboard.h"

#include "engine/core/TypeOf.h"
#include "engine/scene/Camera.h"

namespace game {

ENGINE_REGISTER_TYPE(Billboard);

void Billboard::OnCreate() {
    if (_cameraTransform) return;
    if (engine::Camera* camera = engine::Camera::main()) _cameraTransform = &camera->transform();
}

void Billboard::OnLateUpdate() {
    const engine::Transform* camera = _cameraTransform.Get();
    if (!camera) return;
    engine::Transform& own = transform();
    own.LookAt(own.position() + camera->forward(), {0.0f, 1.0f, 0.0f});
}

ENGINE_DESCRIBE(Billboard, self, fields) { fields("CameraTransform", self._cameraTransform); }

}  // namespace game
