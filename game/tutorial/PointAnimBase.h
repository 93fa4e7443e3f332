#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

// One pointer hint: a pointer image on the screen interface and one looping tween. Enabling the
// component starts the hint from scale 1; disabling it hides the image and kills the tween.
class PointAnimBase : public engine::Behaviour {
public:
    // A screen-interface element: its position is in screen pixels.
    engine::Ref<engine::Transform> _pointImage;
    engine::Tween _tween;
    // A world point for the select and swipe hints, a screen point for the click hint.
    glm::vec3 startPos{0.0f};
    // Where the swipe hint ends, a world point.
    glm::vec3 endPos{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

protected:
    // Each kind places the image and starts its tween, then calls this to show the image.
    virtual void StartAnimation();
    virtual void StopAnimation();

    // The main camera's screen point of a world point; the point itself without a camera.
    glm::vec3 ScreenPointOf(const glm::vec3& worldPoint);
    // The offset of the pulsing hints below their target, in units of the 1080 x 1920 reference
    // screen; BelowTargetOnScreen() is it in pixels of this screen, as the image's canvas scales it.
    static constexpr float BelowTarget = 100.0f;
    float BelowTargetOnScreen() const;
    static constexpr float PulseScale = 1.5f;
    static constexpr float PulseSeconds = 0.5f;

private:
    bool reportedNoCamera_ = false;
};

}  // namespace game
