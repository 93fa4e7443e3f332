#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Component;
class Fields;
class SceneObject;
class World;
}  // namespace engine

namespace render {

class LogHistory;

// A line of game state the inspector shows (the level, its state, pools in use). The app fills
// them, since the window knows nothing of the game.
struct StatusLine {
    std::string section;
    std::string label;
    std::string value;
};
using StatusSource = std::function<void(std::vector<StatusLine>&)>;

// The F1 inspector: the scene tree, the selected object's header and components with every
// described field (the same description loading uses), editable where the value is a number, a
// flag, a colour or a vector; the game's state lines; and the latest log lines.
class Inspector {
public:
    Inspector(const LogHistory& log, StatusSource status);

    // Builds the inspector's windows for this frame (between the ImGui layer's Begin and End).
    // `frame` adds a tab of frame figures (the frame overlay's lines) to the game panel.
    void Build(engine::World& world, const std::function<void()>& frame = {});

    engine::SceneObject* selected() const;
    void Select(const engine::SceneObject* object);

private:
    void BuildTree(engine::World& world);
    void BuildTreeNode(engine::SceneObject& object);
    void BuildSelection();
    void BuildHeader(engine::SceneObject& object);
    void BuildComponent(engine::Component& component, int index);
    void BuildState();
    void BuildLog();

    const LogHistory& log_;
    StatusSource status_;
    std::vector<StatusLine> statusLines_;
    engine::ObjectHandle selected_;
    bool revealSelection_ = false;  // open the tree down to a selection made from outside
    char filter_[64] = {};
};

}  // namespace render
