#pragma once

#include <glm/vec3.hpp>

namespace game {

// An axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

}  // namespace game
