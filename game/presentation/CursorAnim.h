#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

// An artificial pointer for screen recordings: a node that follows the pointer, a hand that
// shrinks while the button is held and a circle that pops out on each press. The system cursor is
// hidden while it runs.
class CursorAnim : public engine::Behaviour {
public:
    // The most recently started tween: a press holds the hand's shrink, not the circle's pop.
    engine::Tween _tapCircleTween;
    engine::Ref<engine::Transform> _handImageForVideo;
    engine::Ref<engine::Transform> _tapCircleForVideo;
    engine::Ref<engine::Transform> _pointerForVideo;

    void OnUpdate() override;
    // Gives the system cursor back.
    void OnDisable() override;
    ENGINE_FIELDS;

private:
    void Pressed();
    void Released();
};

}  // namespace game
