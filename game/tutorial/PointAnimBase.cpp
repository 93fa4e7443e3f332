#include "game/tutorial/PointAnimBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/scene/Camera.h"

namespace game {

ENGINE_REGISTER_TYPE(PointAnimBase);

void PointAnimBase::OnEnable() {
    if (engine::Transform* image = _pointImage.Get()) image->localScale(glm::vec3(1.0f));
    StartAnimation();
}

void PointAnimBase::OnDisable() { StopAnimation(); }

void PointAnimBase::StartAnimation() {
    if (engine::Transform* image = _pointImage.Get()) image->sceneObject().SetActive(true);
}

void PointAnimBase::StopAnimation() {
    if (engine::Transform* image = _pointImage.Get()) image->sceneObject().SetActive(false);
    _tween.Kill();
}

glm::vec3 PointAnimBase::ScreenPointOf(const glm::vec3& worldPoint) {
    if (const engine::Camera* camera = engine::Camera::main()) return camera->WorldToScreenPoint(worldPoint);
    if (!reportedNoCamera_) {
        reportedNoCamera_ = true;
        engine::Log::Error("A pointer hint needs a main camera to find its target on the screen", this);
    }
    return worldPoint;
}

float PointAnimBase::BelowTargetOnScreen() const {
    // The image's parents carry its canvas's scale: without it the offset would put the hint below
    // the bottom of a small screen, under a button that sits near the edge.
    const engine::Transform* image = _pointImage.Get();
    const engine::Transform* parent = image ? image->parent() : nullptr;
    return BelowTarget * (parent ? parent->lossyScale().y : 1.0f);
}

ENGINE_DESCRIBE(PointAnimBase, self, fields) { fields("_pointImage", self._pointImage); }

}  // namespace game
