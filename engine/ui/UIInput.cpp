#include "engine/ui/UIInput.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/PointerInput.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"

namespace engine {

UIInput& UIInput::Of(World& world) {
    if (UIInput* existing = world.GetSystem<UIInput>()) return *existing;
    PointerInput& pointer = PointerInput::Of(world);
    return world.AddSystem<UIInput>(world, pointer);
}

UIInput* UIInput::Find(const World& world) { return world.GetSystem<UIInput>(); }

UIInput::UIInput(World& world, PointerInput& pointer) : world_(&world), pointer_(&pointer) { canvases_.reserve(16); }

void UIInput::BeginFrame(World&) {
    pressLandedOnButton_ = false;
    if (pointer_->pressedThisFrame()) {
        Button* pressed = ButtonAt(pointer_->pressPosition());
        pressLandedOnButton_ = pressed != nullptr;
        held_ = pressed && pressed->interactable() ? pressed : nullptr;
    }
    if (pointer_->releasedThisFrame()) {
        Button* held = held_.Get();
        held_ = nullptr;
        if (held && held->interactable() && ButtonAt(pointer_->releasePosition()) == held) held->Click();
    }
}

Button* UIInput::TopmostIn(const Transform& node, glm::vec2 screenPoint, bool isLayerRoot) {
    const SceneObject& object = node.sceneObject();
    if (!object.activeInHierarchy()) return nullptr;
    // A canvas further down is a layer of its own and is searched as such.
    if (!isLayerRoot && object.GetComponent<Canvas>()) return nullptr;
    const auto& children = node.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (Button* found = TopmostIn(**child, screenPoint, false)) return found;
    }
    Button* button = object.GetComponent<Button>();
    if (button && button->isActiveAndEnabled() && button->CoversScreenPoint(screenPoint)) return button;
    return nullptr;
}

// Most presses land on the board, away from every button, and most of the rest on one button
// alone: then no layer needs to be searched. A button without a rectangle is left to the search,
// which reports it.
UIInput::Cover UIInput::ButtonsCovering(glm::vec2 screenPoint) const {
    Cover cover;
    for (const Ref<Button>& entry : Button::Enabled()) {
        Button* button = entry.Get();
        if (!button || &button->world() != world_ || !button->isActiveAndEnabled()) continue;
        const UIElement* element = button->GetComponent<UIElement>();
        if (element && !element->ContainsScreenPoint(screenPoint)) continue;
        if (!element || cover.only) return {nullptr, true};
        cover.only = button;
    }
    return cover;
}

// What the layer search would find when `button` is the only one under the point: the button
// itself if the nearest canvas at or above it is one of this frame's layers (the search stops at
// every canvas below a layer's root), else nothing.
bool UIInput::OnALayer(const Button& button) const {
    for (const Transform* node = &button.transform(); node; node = node->parent()) {
        if (!node->sceneObject().GetComponent<Canvas>()) continue;
        for (const Canvas* canvas : canvases_) {
            if (&canvas->sceneObject() == &node->sceneObject()) return true;
        }
        return false;
    }
    return false;
}

Button* UIInput::ButtonAt(glm::vec2 screenPoint) const {
    const Cover cover = ButtonsCovering(screenPoint);
    if (!cover.only && !cover.several) return nullptr;
    Canvas::CollectInDrawOrder(*world_, canvases_);
    if (!cover.several) return OnALayer(*cover.only) ? cover.only : nullptr;
    for (auto canvas = canvases_.rbegin(); canvas != canvases_.rend(); ++canvas) {
        if (Button* found = TopmostIn((*canvas)->transform(), screenPoint, true)) return found;
    }
    return nullptr;
}

Button* UIInput::ButtonUnderPointer() const { return ButtonAt(pointer_->position()); }

bool UIInput::IsPointerOverUI() {
    const World* world = World::CurrentOrNull();
    const UIInput* input = world ? Find(*world) : nullptr;
    return input && (input->pressLandedOnButton_ || input->ButtonUnderPointer() != nullptr);
}

}  // namespace engine
