#pragma once

namespace engine {

// The system pointer's visibility. The window reads it each frame; game code hides the cursor
// while it draws a pointer of its own (screen recordings).
class Cursor {
public:
    static bool visible();
    static void visible(bool value);
};

}  // namespace engine
