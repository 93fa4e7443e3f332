#pragma once

#include <glm/vec3.hpp>

namespace engine {

// The current world's pointer, for game code. Button 0 is the primary button (the finger); other
// buttons are never down. Without a pointer in the world nothing is ever pressed.
class Input {
public:
    // Screen pixels, origin bottom left, y up; z is 0.
    static glm::vec3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
};

}  // namespace engine
