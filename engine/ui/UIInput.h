#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/time/WorldSystem.h"

namespace engine {

class Button;
class Canvas;
class PointerInput;
class Transform;

// Turns the world's pointer into button clicks, at the start of each frame right after the pointer
// has taken this frame's input. A press lands on the topmost button under it; if that button is
// interactable it is held, and the release clicks it when the release too lands on it as the
// topmost button and it is still interactable. A press and a release in one frame click at once.
//
// Board input asks IsPointerOverUI() to leave presses on the interface alone.
class UIInput final : public WorldSystem {
public:
    // Adds the world's pointer first if it has none, so the pointer always runs before this.
    static UIInput& Of(World& world);
    static UIInput* Find(const World& world);
    UIInput(World& world, PointerInput& pointer);

    void BeginFrame(World& world) override;

    // The topmost button at a screen point, interactable or not; none where there is no button.
    Button* ButtonAt(glm::vec2 screenPoint) const;
    // The topmost button under the pointer; none when there is none.
    Button* ButtonUnderPointer() const;
    // The button a press is being held on, if any.
    Button* heldButton() const { return held_.Get(); }

    // Whether the current world's pointer is over a button (interactable or not, since either keeps
    // the press from what lies below), or this frame's press landed on one: a click handler may
    // have hidden its button since, and the press must still not reach the board. False without
    // interface input in the world.
    static bool IsPointerOverUI();

private:
    // The enabled buttons of this world that may lie under a point: none, the only one, or several
    // (a button without a rectangle counts as several, for the search to report it).
    struct Cover {
        Button* only = nullptr;
        bool several = false;
    };
    Cover ButtonsCovering(glm::vec2 screenPoint) const;
    bool OnALayer(const Button& button) const;
    static Button* TopmostIn(const Transform& node, glm::vec2 screenPoint, bool isLayerRoot);

    World* world_;
    PointerInput* pointer_;  // a sibling system of the same world
    Ref<Button> held_;
    bool pressLandedOnButton_ = false;
    mutable std::vector<Canvas*> canvases_;  // reused scratch space, bottom layer first
};

}  // namespace engine
