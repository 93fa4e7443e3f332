#pragma once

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
};

}  // namespace game
