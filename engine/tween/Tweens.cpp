/*
 * Turns requests to animate an object into records that the TweenRunner of the object's world
 * plays. The factories fill a TweenRecord through a setup helper, add the end value and pass it to
 * Launch, which checks it and puts it in the runner's pool. The start value isn't read here; the
 * runner captures it when the tween starts. The calls that kill, complete or query by target look
 * the runner up without creating one.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/World.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

namespace {
// Zero passes and gives an instant tween. NaN fails the comparison, and infinity fails isfinite.
bool ValidDuration(float duration) { return duration >= 0.0f && std::isfinite(duration); }
}  // namespace

TweenRunner* Tweens::RunnerFor(const Object& target, bool create) {
    World* world = nullptr;
    if (const auto* component = dynamic_cast<const Component*>(&target)) {
        world = &component->world();
    } else if (const auto* object = dynamic_cast<const SceneObject*>(&target)) {
        world = &object->scene().world();
    } else {
        // The world current at the time of the call is used, so a tween on such an object is found
        // again only while that same world is current.
        world = World::CurrentOrNull();  // data assets belong to no scene
    }
    if (!world) return nullptr;
    return create ? &TweenRunner::Of(*world) : world->GetSystem<TweenRunner>();
}

TweenRecord Tweens::TransformSetup(Transform& transform, TweenProperty property, float duration) {
    TweenRecord setup;
    setup.property = property;
    setup.target = Ref<Object>(&transform);
    setup.owner = Ref<Object>(&transform.sceneObject());
    setup.duration = duration;
    return setup;
}

// The owner stays unset, so only the target itself names the tween. The caller still has to fill
// in getValue and setValue, which the runner calls.
TweenRecord Tweens::ValueSetup(Object& target, const glm::vec4& endValue, float duration) {
    TweenRecord setup;
    setup.property = TweenProperty::Value;
    setup.target = Ref<Object>(&target);
    setup.to = endValue;
    setup.duration = duration;
    return setup;
}

// SetSpeedBased acts on the returned handle, after this check, so a speed of zero given that way
// passes here as a duration and is refused later by TweenRunner::Start.
Tween Tweens::Launch(const Object& target, TweenRecord&& setup) {
    if (!ValidDuration(setup.duration)) {
        Log::Error(setup.speedBased ? "A tween speed must be above zero; no tween was started"
                                    : "A tween duration must be zero or more seconds; no tween was started",
                   &target);
        return {};
    }
    TweenRunner* runner = RunnerFor(target, true);
    // The empty handle has runner id 0, which FindRunner never matches.
    if (!runner) return {};
    return runner->Add(std::move(setup));
}

Tween Tweens::MoveTo(Transform& transform, const glm::vec3& worldPosition, float duration) {
    TweenRecord setup = TransformSetup(transform, TweenProperty::Position, duration);
    setup.to = glm::vec4(worldPosition, 0.0f);
    return Launch(transform, std::move(setup));
}

// The duration field carries the speed until Start divides the distance by it: 10 units at speed 4
// become 2.5 seconds.
Tween Tweens::MoveAtSpeed(Transform& transform, const glm::vec3& worldPosition, float speed) {
    TweenRecord setup = TransformSetup(transform, TweenProperty::Position, speed);
    setup.to = glm::vec4(worldPosition, 0.0f);
    setup.speedBased = true;
    // Zero would pass ValidDuration, so it is replaced by a value that fails. The negated test
    // catches NaN too.
    if (!(speed > 0.0f)) setup.duration = -1.0f;  // refused by Launch, with the speed message
    return Launch(transform, std::move(setup));
}

Tween Tweens::LocalMoveTo(Transform& transform, const glm::vec3& localPosition, float duration) {
    TweenRecord setup = TransformSetup(transform, TweenProperty::LocalPosition, duration);
    setup.to = glm::vec4(localPosition, 0.0f);
    return Launch(transform, std::move(setup));
}

Tween Tweens::ScaleTo(Transform& transform, const glm::vec3& localScale, float duration) {
    TweenRecord setup = TransformSetup(transform, TweenProperty::LocalScale, duration);
    setup.to = glm::vec4(localScale, 0.0f);
    return Launch(transform, std::move(setup));
}

Tween Tweens::ScaleTo(Transform& transform, float uniformScale, float duration) {
    return ScaleTo(transform, glm::vec3(uniformScale), duration);
}

Tween Tweens::RotateTo(Transform& transform, const glm::quat& worldRotation, float duration) {
    TweenRecord setup = TransformSetup(transform, TweenProperty::Rotation, duration);
    // The runner slerps towards this value, and slerp expects unit quaternions.
    setup.toRotation = glm::normalize(worldRotation);
    return Launch(transform, std::move(setup));
}

Tween Tweens::RotateTo(Transform& transform, const glm::vec3& worldEulerDegrees, float duration) {
    return RotateTo(transform, QuatFromEuler(worldEulerDegrees), duration);
}

Tween Tweens::LocalRotateTo(Transform& transform, const glm::quat& localRotation, float duration) {
    TweenRecord setup = TransformSetup(transform, TweenProperty::LocalRotation, duration);
    setup.toRotation = glm::normalize(localRotation);
    return Launch(transform, std::move(setup));
}

// Hops are spaced over eased progress. With jumpPower 2 and two hops, progress 0.25 is the middle
// of the first hop and adds 2 units of height; at 0.5 the path is back on the straight line.
Tween Tweens::Jump(Transform& transform, const glm::vec3& endPosition, float jumpPower, int jumpCount,
                   float duration) {
    TweenRecord setup = TransformSetup(transform, TweenProperty::Jump, duration);
    setup.to = glm::vec4(endPosition, 0.0f);
    setup.jumpPower = jumpPower;
    if (jumpCount < 1) {
        Log::Error("A jump needs at least one hop; no tween was started", &transform);
        return {};
    }
    setup.jumpCount = jumpCount;
    return Launch(transform, std::move(setup));
}

int Tweens::KillAll(const Object& target) {
    TweenRunner* runner = RunnerFor(target, false);
    return runner ? runner->KillAll(target) : 0;
}

// Completion callbacks run inside this call. Tweens still waiting for their delay are started and
// taken to their end as well.
int Tweens::CompleteAll(const Object& target) {
    TweenRunner* runner = RunnerFor(target, false);
    return runner ? runner->CompleteAll(target) : 0;
}

// Paused and delayed tweens count too, since the runner registers a tween's target as soon as it
// is added.
bool Tweens::IsTweening(const Object& target) {
    const TweenRunner* runner = RunnerFor(target, false);
    return runner && runner->IsTweening(target);
}

}  // namespace engine
