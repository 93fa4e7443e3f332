#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/log/OnceReporter.h"
#include "game/tutorial/AnimationDict.h"
#include "game/tutorial/PointAnimBase.h"

namespace game {

// Switches the pointer hints on and off. Switching a hint on stores its positions and starts it;
// a hint already on keeps running where it started.
class PointAnimationController : public engine::Behaviour {
public:
    AnimationDict _animations;

    void SelectAnim(bool activation, const glm::vec3& startPos);
    void SwipeAnim(bool activation, const glm::vec3& startPos, const glm::vec3& endPos);
    void ClickAnim(bool activation, const glm::vec3& startPos);

    // The hint of a kind; none when the data lacks it.
    PointAnimBase* Animation(PointAnimations kind) const;

    ENGINE_FIELDS;

private:
    PointAnimBase* Hint(PointAnimations kind);
    engine::OnceReporter missing_;
};

}  // namespace game
