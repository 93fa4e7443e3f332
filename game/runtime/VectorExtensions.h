#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/runtime/Bounds.h"

namespace game {

// Random points and ranges from the engine's shared source, and small vector helpers.
class VectorExtensions {
public:
    // A float in [vec.x, vec.y].
    static float Random(const glm::vec2& vec);
    // An integer from vec.x to vec.y, both included.
    static int Random(const glm::ivec2& vec);
    static glm::vec3 GetRandomPoint(const Bounds& bounds);
    static glm::vec2 GetRandomPoint(const glm::vec2& areaSize);
    static glm::vec3 GetRandomPoint(const glm::vec3& areaSize);
    static glm::vec3 GetRandomPoint(const glm::vec3& areaSize, float y);
    static glm::vec2 Multiply(const glm::ivec2& a, const glm::vec2& b);
    static glm::vec3 Multiply(const glm::ivec3& a, const glm::vec3& b);
    static glm::vec2 Multiply(const glm::vec2& a, const glm::vec2& b);
    static glm::vec3 Multiply(const glm::vec3& a, const glm::vec3& b);
    // The longer of v x forward and v x up (v x up when they are equally long); not normalised.
    static glm::vec3 Tangent(const glm::vec3& v, const glm::vec3& forward, const glm::vec3& up);
    // range.x < value < range.y
    static bool IsBetween(float value, const glm::vec2& range);
};

}  // namespace game
