#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// Keeps its object turned the way the camera looks, so labels read face-on.
class Billboard : public engine::Behaviour {
public:
    engine::Transform* CameraTransform() const { return _cameraTransform.Get(); }
    void CameraTransform(engine::Transform* value) { _cameraTransform = value; }

    // Takes the main camera unless one was set in the editor.
    void OnCreate() override;
    void OnLateUpdate() override;
    ENGINE_FIELDS;

private:
    engine::Ref<engine::Transform> _cameraTransform;
    // The local rotation that faces the camera depends only on the camera's world rotation and the
    // parent's: while both and the local rotation are what they were at the last turn, the object
    // still faces the camera and is left alone (most frames, for a label on a vehicle driving
    // straight or parked).
    bool turned_ = false;
    glm::quat cameraRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat parentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat turnedLocal_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
