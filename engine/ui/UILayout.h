#pragma once

#include "engine/ui/LayoutRect.h"

namespace engine {

class Transform;

// The anchored layout of the screen interface. Each element keeps its anchored position when the
// rectangle it is anchored in changes size (a new screen size, a panel resized), so an element
// anchored to a corner stays in that corner.
class UILayout {
public:
    // The rectangle a node offers its children: a canvas's screen rectangle, an element's own
    // rectangle, or an empty rectangle at the origin of a plain object.
    static LayoutRect RectOf(const Transform& node);

    // The node's rectangle changed from `before` to `after`: moves the elements below it, at any
    // depth, active or not, so that each keeps its anchored position. Canvases below are separate
    // screen layers and are left alone.
    static void Relayout(Transform& node, const LayoutRect& before, const LayoutRect& after);

    // Places the elements below the node that have not taken their anchored position yet (made
    // inactive, so not yet created).
    static void PlaceUnplaced(Transform& node);
};

}  // namespace engine
