/*
 * Draws random numbers from the engine's shared source, converts metric lengths and weights, and
 * measures signed angles.
 */
#include "game/runtime/FloatExtensions.h"

#include <cmath>
#include <string>

#include "engine/random/Random.h"

namespace game {

float FloatExtensions::Rand(float value) { return engine::Random::Range(0.0f, value); }

bool FloatExtensions::Dice(float value) { return engine::Random::Range(0.0f, 1.0f) < value; }

bool FloatExtensions::Dice(float value, float Min, float Max) { return engine::Random::Range(Min, Max) < value; }

// The upper bound is left out: Dice(3, 0, 10) passes on the draws 0, 1 and 2.
bool FloatExtensions::Dice(std::int32_t value, std::int32_t Min, std::int32_t Max) {
    return engine::Random::Range(Min, Max) < value;
}

float FloatExtensions::CentimeterToInch(float cm) { return cm * 0.39370078f; }

std::pair<std::int32_t, float> FloatExtensions::CentimeterToFeet(float cm) {
    const float feet = cm * 0.0328f;
    // The cast cuts toward zero: 180 cm is 5.904 feet, so 5 whole feet and 0.904 * 12 = 10.85
    // inches.
    const auto whole = static_cast<std::int32_t>(feet);
    const float inches = (feet - static_cast<float>(whole)) * 12.0f;
    return {whole, inches};
}

std::string FloatExtensions::CentimeterToFeetStringified(float cm) {
    const auto [feet, inches] = CentimeterToFeet(cm);
    // Cutting the inches instead of rounding them keeps 11.9 from reading as 12.
    return std::to_string(feet) + "'" + std::to_string(static_cast<std::int32_t>(inches));
}

float FloatExtensions::KilogramToLb(float kg) { return kg * 2.2046f; }

std::string FloatExtensions::KilogramToLbStringified(float kg) {
    const double pounds = static_cast<double>(kg) * 2.2046;
    return std::to_string(static_cast<std::int64_t>(pounds));
}

float FloatExtensions::AngleDifference(float angle1, float angle2) {
    // fmod keeps the sign of its left operand, so a difference below -180 needs one more turn.
    float d = std::fmod(angle2 - angle1 + 180.0f, 360.0f) - 180.0f;
    // From 170 to -170 the line above gives -160 - 180 = -340, and the added turn makes it 20.
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace game
