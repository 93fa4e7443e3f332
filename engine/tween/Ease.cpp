/*
 * Computes the easing curves from a few "in" shapes: Out mirrors a shape, and InOut joins a
 * half-size copy to its mirror image. ApplyEase picks the combination and does not clamp progress.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float BackOvershoot = 1.70158f;
// InOut halves the dip below zero, so this larger constant keeps it at about 0.1, as in InBack.
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;
constexpr float HalfPi = std::numbers::pi_v<float> / 2.0f;

// With InQuad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5 because in(1) is 1.
float InOut(float t, float (*in)(float)) { return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f; }

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InSine(float t) { return 1.0f - std::cos(t * HalfPi); }
// Negative until t passes about 0.63: at 0.5 it gives about -0.088.
float InBack(float t) { return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot); }
float InBackForInOut(float t) { return t * t * ((BackInOutOvershoot + 1.0f) * t - BackInOutOvershoot); }

// The out curve is the in curve played backwards.
float Out(float t, float (*in)(float)) { return 1.0f - in(1.0f - t); }

}  // namespace

float ApplyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return InQuad(t);
        case Ease::OutQuad: return Out(t, &InQuad);
        case Ease::InOutQuad: return InOut(t, &InQuad);
        case Ease::InCubic: return InCubic(t);
        case Ease::OutCubic: return Out(t, &InCubic);
        case Ease::InOutCubic: return InOut(t, &InCubic);
        case Ease::InSine: return InSine(t);
        case Ease::OutSine: return Out(t, &InSine);
        case Ease::InOutSine: return InOut(t, &InSine);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return Out(t, &InBack);
        case Ease::InOutBack: return InOut(t, &InBackForInOut);
    }
    // A value outside the enum eases linearly.
    return t;
}

}  // namespace engine
