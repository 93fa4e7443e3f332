#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class Object;
class Transform;
class TweenRunner;

// Values a generic tween can interpolate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                     std::same_as<T, glm::vec4> || std::same_as<T, Color>;

namespace tween_detail {
inline glm::vec4 Pack(float value) { return {value, 0.0f, 0.0f, 0.0f}; }
inline glm::vec4 Pack(const glm::vec2& value) { return {value, 0.0f, 0.0f}; }
inline glm::vec4 Pack(const glm::vec3& value) { return {value, 0.0f}; }
inline glm::vec4 Pack(const glm::vec4& value) { return value; }
inline glm::vec4 Pack(const Color& value) { return {value.r, value.g, value.b, value.a}; }

template <TweenValue T>
T Unpack(const glm::vec4& packed) {
    if constexpr (std::same_as<T, float>) {
        return packed.x;
    } else if constexpr (std::same_as<T, Color>) {
        return Color{packed.x, packed.y, packed.z, packed.w};
    } else {
        return T(packed);
    }
}
}  // namespace tween_detail

// The tween factories. Each starts a tween on the target's world (its TweenRunner) and returns its
// handle; every tween eases with OutQuad until SetEase says otherwise, and captures its start value
// when it starts, after its delay.
//
// Targets, for kill by target: a transform tween belongs to the Transform and to its SceneObject
// (KillAll on either ends it); a value tween belongs only to the object it was made with, such as
// the renderer whose colour it changes.
//
// A duration below zero is a data error: it is logged and no tween is made (the handle is inactive).
class Tweens {
public:
    static Tween MoveTo(Transform& transform, const glm::vec3& worldPosition, float duration);
    // Moves at a steady `speed` in world units per second; the duration follows from the distance.
    static Tween MoveAtSpeed(Transform& transform, const glm::vec3& worldPosition, float speed);
    static Tween LocalMoveTo(Transform& transform, const glm::vec3& localPosition, float duration);
    static Tween ScaleTo(Transform& transform, const glm::vec3& localScale, float duration);
    static Tween ScaleTo(Transform& transform, float uniformScale, float duration);
    // World rotation, along the shorter way round.
    static Tween RotateTo(Transform& transform, const glm::quat& worldRotation, float duration);
    static Tween RotateTo(Transform& transform, const glm::vec3& worldEulerDegrees, float duration);
    static Tween LocalRotateTo(Transform& transform, const glm::quat& localRotation, float duration);
    // Moves to `endPosition` (world) in `jumpCount` hops, each rising `jumpPower` above the straight
    // line at its middle.
    static Tween Jump(Transform& transform, const glm::vec3& endPosition, float jumpPower, int jumpCount,
                      float duration);

    // Any value reached through a getter and a setter, for instance a renderer's colour:
    //     Tweens::To(renderer, [&r = renderer] { return r.color; }, [&r = renderer](Color c) { r.color = c; },
    //                fadeColour, 1.0f);
    // The tween stops before its first frame without `target`, so the getter and setter may use the
    // target freely but must reach nothing that can go away before it.
    template <TweenValue T, class Getter, class Setter>
        requires std::is_invocable_r_v<T, Getter&> && std::is_invocable_v<Setter&, T>
    static Tween To(Object& target, Getter getter, Setter setter, const T& endValue, float duration) {
        TweenRecord setup = ValueSetup(target, tween_detail::Pack(endValue), duration);
        setup.getValue = [getter = std::move(getter)](Object&) mutable { return tween_detail::Pack(T(getter())); };
        setup.setValue = [setter = std::move(setter)](Object&, const glm::vec4& value) mutable {
            setter(tween_detail::Unpack<T>(value));
        };
        return Launch(target, std::move(setup));
    }

    // A public field of the target: Tweens::To(renderer, &MeshRenderer::color, fadeColour, 1.0f).
    template <class Owner, TweenValue T>
        requires std::is_base_of_v<Object, Owner>
    static Tween To(std::type_identity_t<Owner>& target, T Owner::*field, const std::type_identity_t<T>& endValue,
                    float duration) {
        TweenRecord setup = ValueSetup(target, tween_detail::Pack(endValue), duration);
        setup.getValue = [field](Object& object) { return tween_detail::Pack(static_cast<Owner&>(object).*field); };
        setup.setValue = [field](Object& object, const glm::vec4& value) {
            static_cast<Owner&>(object).*field = tween_detail::Unpack<T>(value);
        };
        return Launch(target, std::move(setup));
    }

    // A getter and setter pair of the target:
    //     Tweens::To(renderer, &Renderer::GetColor, &Renderer::SetColor, fadeColour, 1.0f).
    template <class Owner, class Value, class Argument>
        requires std::is_base_of_v<Object, Owner> && TweenValue<std::remove_cvref_t<Value>> &&
                 std::same_as<std::remove_cvref_t<Argument>, std::remove_cvref_t<Value>>
    static Tween To(std::type_identity_t<Owner>& target, Value (Owner::*getter)() const,
                    void (Owner::*setter)(Argument), const std::type_identity_t<std::remove_cvref_t<Value>>& endValue,
                    float duration) {
        using T = std::remove_cvref_t<Value>;
        TweenRecord setup = ValueSetup(target, tween_detail::Pack(endValue), duration);
        setup.getValue = [getter](Object& object) { return tween_detail::Pack(T((static_cast<Owner&>(object).*getter)())); };
        setup.setValue = [setter](Object& object, const glm::vec4& value) {
            (static_cast<Owner&>(object).*setter)(tween_detail::Unpack<T>(value));
        };
        return Launch(target, std::move(setup));
    }

    // Ends every tween of the target (see above for what counts as the target), without or with
    // completing them. Returns how many ended.
    static int KillAll(const Object& target);
    static int CompleteAll(const Object& target);
    static bool IsTweening(const Object& target);

private:
    static TweenRecord TransformSetup(Transform& transform, TweenProperty property, float duration);
    static TweenRecord ValueSetup(Object& target, const glm::vec4& endValue, float duration);
    // Adds the record to the target's world, or logs and returns an inactive handle when the setup
    // was refused.
    static Tween Launch(const Object& target, TweenRecord&& setup);
    // The runner of the world the object lives in, made on demand or not.
    static TweenRunner* RunnerFor(const Object& target, bool create);
};

}  // namespace engine
