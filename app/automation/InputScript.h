#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace crushlane {

// Where a pointer action happens: a screen point (pixels, origin bottom left), a world point seen
// through the main camera, or an object found by its path in the live scene when the action runs.
struct ScriptPoint {
    enum class Kind { Screen, World, Object };
    Kind kind = Kind::Screen;
    glm::vec3 position{0.0f};
    std::string objectPath;
};

// One line of an input script (docs/trace.md has the language).
struct ScriptAction {
    enum class Kind { Wait, Press, Move, Release, Tap, Drag, Button };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;  // Wait: frames to wait; Drag: frames of movement
    ScriptPoint from;
    ScriptPoint to;  // Drag only
    std::string buttonPath;
};

// A parsed input script, or the first problem with its line.
class InputScript {
public:
    static constexpr int FramesPerSecond = 60;
    static constexpr int DefaultDragFrames = 10;

    // Problems read "NAME:LINE: what is wrong".
    static std::optional<InputScript> Parse(std::string_view text, const std::string& name, std::string& error);
    static std::optional<InputScript> Load(const std::string& file, std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<ScriptAction>& actions() const { return actions_; }

private:
    std::string name_;
    std::vector<ScriptAction> actions_;
};

}  // namespace crushlane
