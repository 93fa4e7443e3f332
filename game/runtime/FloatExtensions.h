#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace game {

// Small numeric helpers: random draws from the engine's shared source, unit conversions, angles.
class FloatExtensions {
public:
    // A random float in [0, value].
    static float Rand(float value);
    // True when a random float in [0, 1] is below `value`.
    static bool Dice(float value);
    // True when a random float in [Min, Max] is below `value`.
    static bool Dice(float value, float Min, float Max);
    // True when a random integer in [Min, Max) is below `value`.
    static bool Dice(std::int32_t value, std::int32_t Min, std::int32_t Max);

    static float CentimeterToInch(float cm);
    // (whole feet, remaining inches)
    static std::pair<std::int32_t, float> CentimeterToFeet(float cm);
    // Whole feet and whole inches: 180 cm reads 5'10.
    static std::string CentimeterToFeetStringified(float cm);
    static float KilogramToLb(float kg);
    // Whole pounds: 70 kg reads 154.
    static std::string KilogramToLbStringified(float kg);
    // The signed turn from angle1 to angle2 in degrees, in [-180, 180).
    static float AngleDifference(float angle1, float angle2);
};

}  // namespace game
