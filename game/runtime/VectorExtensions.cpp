/*
 * Draws random numbers and points from the engine's shared random source and does small vector
 * arithmetic. The float draws go through Between, and a point takes one draw for each axis it
 * randomises, x first. Adding, dropping or reordering a draw changes what later draws from the
 * same seed give.
 */
#include "game/runtime/VectorExtensions.h"

#include <glm/geometric.hpp>

#include "engine/random/Random.h"

namespace game {

namespace {
float Between(float a, float b) { return engine::Random::Range(a, b); }
}  // namespace

float VectorExtensions::Random(const glm::vec2& vec) { return Between(vec.x, vec.y); }

// The + 1 brings the upper end into the draw: (2, 5) can give 2, 3, 4 or 5. vec.y must be below
// the largest int, or the sum overflows.
int VectorExtensions::Random(const glm::ivec2& vec) { return engine::Random::Range(vec.x, vec.y + 1); }

glm::vec3 VectorExtensions::GetRandomPoint(const Bounds& bounds) {
    // Drawn one axis after the other so that a seed gives the same point everywhere.
    const float x = Between(bounds.min.x, bounds.max.x);
    const float y = Between(bounds.min.y, bounds.max.y);
    const float z = Between(bounds.min.z, bounds.max.z);
    return {x, y, z};
}

// areaSize reaches from the origin to each side, so it is half the full width: (3, 2) gives x from
// -3 to 3 and y from -2 to 2.
glm::vec2 VectorExtensions::GetRandomPoint(const glm::vec2& areaSize) {
    const float x = Between(-areaSize.x, areaSize.x);
    const float y = Between(-areaSize.y, areaSize.y);
    return {x, y};
}

glm::vec3 VectorExtensions::GetRandomPoint(const glm::vec3& areaSize) {
    const float x = Between(-areaSize.x, areaSize.x);
    const float y = Between(-areaSize.y, areaSize.y);
    const float z = Between(-areaSize.z, areaSize.z);
    return {x, y, z};
}

// The given y is passed through and costs no draw; areaSize.y is not read.
glm::vec3 VectorExtensions::GetRandomPoint(const glm::vec3& areaSize, float y) {
    const float x = Between(-areaSize.x, areaSize.x);
    const float z = Between(-areaSize.z, areaSize.z);
    return {x, y, z};
}

// The integers become floats before the product, so fractions in b survive: (2, 3) times (0.5,
// 1.5) gives (1, 4.5).
glm::vec2 VectorExtensions::Multiply(const glm::ivec2& a, const glm::vec2& b) { return glm::vec2(a) * b; }
glm::vec3 VectorExtensions::Multiply(const glm::ivec3& a, const glm::vec3& b) { return glm::vec3(a) * b; }
glm::vec2 VectorExtensions::Multiply(const glm::vec2& a, const glm::vec2& b) { return a * b; }
glm::vec3 VectorExtensions::Multiply(const glm::vec3& a, const glm::vec3& b) { return a * b; }

glm::vec3 VectorExtensions::Tangent(const glm::vec3& v, const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 a = glm::cross(v, forward);
    const glm::vec3 b = glm::cross(v, up);
    // A cross product shrinks to zero as its vectors become parallel, so the longer one is the
    // usable direction: with v along forward, a is zero and b is returned. A zero v gives a zero
    // result, which must not be normalised.
    return glm::length(a) > glm::length(b) ? a : b;
}

bool VectorExtensions::IsBetween(float value, const glm::vec2& range) { return range.x < value && value < range.y; }

}  // namespace game
