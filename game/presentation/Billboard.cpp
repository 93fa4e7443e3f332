#include "game/presentation/Billboard.h"

#include <glm/geometric.hpp>

#include "engine/core/TypeOf.h"
#include "engine/scene/Camera.h"

namespace game {

ENGINE_REGISTER_TYPE(Billboard);

namespace {

// The world rotation whose forward is the camera's, up towards world +y; none while the camera
// looks straight up or down, where that up gives no horizon.
bool FacingTheCamera(const glm::quat& cameraRotation, glm::quat& facing) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = glm::normalize(cameraRotation * glm::vec3(0.0f, 0.0f, 1.0f));
    if (glm::dot(glm::cross(forward, up), glm::cross(forward, up)) < 1e-8f) return false;
    facing = glm::quatLookAtLH(forward, up);
    return true;
}

}  // namespace

void Billboard::OnCreate() {
    if (_cameraTransform) return;
    if (engine::Camera* camera = engine::Camera::main()) _cameraTransform = &camera->transform();
}

void Billboard::OnLateUpdate() {
    const engine::Transform* camera = _cameraTransform.Get();
    if (!camera) return;
    engine::Transform& own = transform();
    const engine::Transform* parent = own.parent();
    const glm::quat cameraRotation = camera->rotation();
    const glm::quat parentRotation = parent ? parent->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (turned_ && cameraRotation == cameraRotation_ && parentRotation == parentRotation_ &&
        own.localRotation() == turnedLocal_) {
        return;
    }
    glm::quat facing;
    if (!FacingTheCamera(cameraRotation, facing)) return;  // keeps the last facing
    own.rotation(facing);
    turned_ = true;
    cameraRotation_ = cameraRotation;
    parentRotation_ = parentRotation;
    turnedLocal_ = own.localRotation();
}

ENGINE_DESCRIBE(Billboard, self, fields) { fields("CameraTransform", self._cameraTransform); }

}  // namespace game
