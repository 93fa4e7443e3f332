#pragma once

#include <glm/vec2.hpp>

namespace engine {

// A rectangle as its owner lays out its children in it: its size, and where the owner's origin
// (its pivot) lies in it, as a fraction of the size from the bottom-left corner. In the owner's
// local units, the rectangle runs from min() to max().
struct LayoutRect {
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};

    glm::vec2 min() const { return -pivot * size; }
    glm::vec2 max() const { return (glm::vec2(1.0f) - pivot) * size; }
    bool operator==(const LayoutRect&) const = default;
};

}  // namespace engine
