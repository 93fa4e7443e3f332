#pragma once

#include <cstdint>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// What a tween writes to.
enum class TweenProperty : std::uint8_t {
    Position,       // world position of a Transform
    LocalPosition,
    LocalScale,
    Rotation,       // world rotation of a Transform
    LocalRotation,
    Jump,           // world position of a Transform, with hops
    Value,          // any value reached through a getter and a setter
};

// One tween's state in the runner's pool. Vectors and colours are kept as vec4 so that every
// value tween shares one layout; the records are reused, so a running game allocates none.
struct TweenRecord {
    std::uint32_t generation = 1;  // bumped on release, which makes old handles stale
    bool alive = false;
    bool started = false;  // the start value has been captured
    bool paused = false;
    bool speedBased = false;
    TweenProperty property = TweenProperty::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;                       // cycles in all; -1 without end
    std::int64_t completedCycles = 0;
    std::uint64_t serial = 0;            // creation order: tweens made during an advance wait for the next

    Ref<Object> target;  // the animated object; a Transform for the transform properties
    Ref<Object> owner;   // the Transform's scene object, so either one names the tween's target

    float duration = 0.0f;  // seconds per cycle (a speed until started, when speed based)
    // Time is summed in double so that sixty frames of 1/60 s make a whole second.
    double delayLeft = 0.0;
    double cycleTime = 0.0;  // seconds into the current cycle

    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float jumpPower = 0.0f;
    int jumpCount = 1;

    std::function<glm::vec4(Object&)> getValue;
    std::function<void(Object&, const glm::vec4&)> setValue;
    std::function<void()> onComplete;
};

}  // namespace engine
