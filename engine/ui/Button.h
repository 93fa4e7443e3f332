#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/log/OnceReporter.h"

namespace engine {

// A pressable area of the screen interface: the rectangle of its object's UIElement. A click is a
// press and a release both on the button, where it is the topmost button on the screen (see
// UIInput). Only an interactable button is clicked; one that is not interactable still covers
// the buttons below it, so a press on a greyed-out button never reaches a button hidden under it.
// A button whose component is disabled takes no part in input at all.
class Button final : public Behaviour {
public:
    bool interactable() const { return interactable_; }
    void interactable(bool value) { interactable_ = value; }

    // Code listeners first, in the order added, then the listeners bound in data.
    BindableEvent<> onClick;

    // Raises onClick if the button is active, enabled and interactable; answers whether it did. A
    // listener's exception is logged and does not stop the frame.
    bool Click();

    // Whether the button's rectangle covers a screen point; a button without a UIElement covers
    // nothing (a data error, logged once).
    bool CoversScreenPoint(glm::vec2 screenPoint) const;

    // The enabled buttons of every world, in the order they were enabled, so that a point can be
    // tested against them without walking the interface.
    static const std::vector<Ref<Button>>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
    ENGINE_FIELDS;

private:
    bool interactable_ = true;
    mutable OnceReporter noRect_;
};

}  // namespace engine
