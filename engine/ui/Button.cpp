/*
 * Enters each button in a shared registry while it is enabled, and raises its click only when its
 * state allows one. UIInput walks that registry to rule out presses that hit no button, and calls
 * Click() on release.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/scene/EnabledRegistry.h"
#include "engine/ui/UIElement.h"

namespace engine {

ENGINE_REGISTER_TYPE(Button);

ENGINE_DESCRIBE(Button, self, fields) { fields("interactable", self.interactable_)("onClick", self.onClick); }

void Button::OnEnable() { EnabledRegistry<Button>::Add(*this); }

void Button::OnDisable() { EnabledRegistry<Button>::Remove(*this); }

const std::vector<Ref<Button>>& Button::Enabled() { return EnabledRegistry<Button>::Items(); }

bool Button::Click() {
    // UIInput tests interactable before it calls, but other code can call Click() directly, so the
    // state is checked here too.
    if (!isActiveAndEnabled() || !interactable_) return false;
    onClick.Invoke();  // a throwing listener is logged by the event, and the click still counts
    return true;
}

bool Button::CoversScreenPoint(glm::vec2 screenPoint) const {
    const UIElement* element = GetComponent<UIElement>();
    if (!element) {
        noRect_.Report(this,
                       [&] { return "The button on '" + name() + "' has no UIElement, so it cannot be pressed"; });
        return false;
    }
    return element->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
