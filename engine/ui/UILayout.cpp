/*
 * Walks a tree of objects and hands each element its parent's old and new rectangle, then uses
 * that element's own two rectangles as the input for its children.
 */
#include "engine/ui/UILayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"

namespace engine {

LayoutRect UILayout::RectOf(const Transform& node) {
    const SceneObject& object = node.sceneObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->rect();
    if (const UIElement* element = object.GetComponent<UIElement>()) return element->rect();
    return {};
}

void UILayout::Relayout(Transform& node, const LayoutRect& before, const LayoutRect& after) {
    for (Transform* child : node.children()) {
        SceneObject& object = child->sceneObject();
        // Skipping the canvas skips its whole subtree too.
        if (object.GetComponent<Canvas>()) continue;
        LayoutRect childBefore;
        LayoutRect childAfter;
        if (UIElement* element = object.GetComponent<UIElement>()) {
            element->FollowParent(before, after);
            childBefore = element->RectIn(before);
            childAfter = element->RectIn(after);
        }
        // Below a plain object both are still default rectangles.
        Relayout(*child, childBefore, childAfter);
    }
}

void UILayout::PlaceUnplaced(Transform& node) {
    const LayoutRect rect = RectOf(node);
    // Equal rectangles mean no resize, yet FollowParent still runs on the elements.
    Relayout(node, rect, rect);
}

}  // namespace engine
