/*
 * Gives interface tests a ready world: a fixed screen size, input, one canvas, and helpers that
 * build elements and tap on them. ElementShape carries the layout values, and SetFields copies
 * them into a UIElement through its described fields. MakeElement does this while the object is
 * inactive, and MakeButton builds on MakeElement.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/scene/PointerInput.h"
#include "engine/scene/Screen.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIInput.h"

namespace ui_test {

// The screen size is process-wide: every test starts and ends on the default portrait screen.
struct DefaultScreen {
    DefaultScreen() { engine::Screen::SetSize(1080, 1920); }
    ~DefaultScreen() { engine::Screen::SetSize(1080, 1920); }
};

// The defaults describe a 100 x 100 element centred on its parent.
struct ElementShape {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

// A world with interface input and one canvas at the default settings (1080 x 1920 reference,
// matching width).
class UIWorld : public ::testing::Test {
protected:
    // Declared before the world, so the size is set before the canvas exists and restored only
    // after the world is destroyed.
    DefaultScreen screen;
    engine::World world;
    engine::UIInput& ui = engine::UIInput::Of(world);
    // Find returns a pointer that is dereferenced unchecked, so the world must have its
    // PointerInput by now.
    engine::PointerInput& pointer = *engine::PointerInput::Find(world);
    engine::Canvas& canvas = world.scene().CreateObject("Canvas").AddComponent<engine::Canvas>();

    // Built the way loading builds objects: fields first, then creation.
    engine::UIElement& MakeElement(const std::string& name, const ElementShape& shape, engine::Transform* parent = nullptr,
                                   bool active = true) {
        auto& object = world.scene().CreateObject(name, parent ? parent : &canvas.transform());
        // Inactive before the component is added, so the element first becomes active with its
        // fields filled in.
        object.SetActive(false);
        auto& element = object.AddComponent<engine::UIElement>();
        SetFields(element, shape);
        if (active) object.SetActive(true);
        return element;
    }

    engine::Button& MakeButton(const std::string& name, glm::vec2 centre, glm::vec2 size = {200, 100},
                               engine::Transform* parent = nullptr) {
        ElementShape shape;
        // Anchors at the bottom left with a centred pivot make anchoredPosition the button's
        // centre, in screen pixels while the parent is the canvas at scale 1.
        shape.anchorMin = shape.anchorMax = glm::vec2(0.0f);
        shape.anchoredPosition = centre;
        shape.sizeDelta = size;
        auto& element = MakeElement(name, shape, parent);
        return element.sceneObject().AddComponent<engine::Button>();
    }

    void Tap(glm::vec2 at) {
        // Press and release are both queued before the one step.
        pointer.QueuePress(at);
        pointer.QueueRelease(at);
        world.Step();
    }

    static void SetFields(engine::UIElement& element, const ElementShape& shape) {
        engine::FieldList fields;
        element.Describe(fields);
        for (const auto& entry : fields.entries) {
            // Writes straight to the field, past the element's setters. The cast is made for every
            // entry, but the pointer is used only for the five vec2 names; a name that matches no
            // entry is skipped silently.
            auto* value = static_cast<glm::vec2*>(entry.field.value);
            if (entry.name == "anchorMin") *value = shape.anchorMin;
            if (entry.name == "anchorMax") *value = shape.anchorMax;
            if (entry.name == "pivot") *value = shape.pivot;
            if (entry.name == "anchoredPosition") *value = shape.anchoredPosition;
            if (entry.name == "sizeDelta") *value = shape.sizeDelta;
        }
    }
};

}  // namespace ui_test
