#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

// The rectangle of a screen-interface object, laid out in its parent's rectangle. World positions
// under a canvas are screen pixels (origin bottom left, y up), so an element's transform position
// can be compared with a camera's screen points and set to one. Local units are canvas units: the
// canvas scales them to pixels.
//
// The anchors are fractions of the parent rectangle (0,0 its bottom-left corner, 1,1 its top-right
// corner); an element's size is its anchors' span of the parent plus sizeDelta, and its pivot sits
// at anchoredPosition from the point between the anchors given by the pivot. Anchors apart stretch
// the element with its parent; anchors together pin it to one point of the parent.
//
// The transform is the truth for the position: tweens and game code move it freely, and
// anchoredPosition reads it back. The anchored position in data is applied when the element is
// created, or earlier when its canvas or an element above it is laid out, so elements on hidden
// screens have their places too. A copy keeps the original's current anchored position, within
// the copy's own parent.
class UIElement final : public Component {
public:
    const glm::vec2& anchorMin() const { return anchorMin_; }
    void anchorMin(const glm::vec2& value);
    const glm::vec2& anchorMax() const { return anchorMax_; }
    void anchorMax(const glm::vec2& value);
    const glm::vec2& pivot() const { return pivot_; }
    void pivot(const glm::vec2& value);
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void sizeDelta(const glm::vec2& value);
    glm::vec2 anchoredPosition() const;
    void anchoredPosition(const glm::vec2& value);

    // The element's size in canvas units, and its rectangle in its own local units.
    glm::vec2 size() const { return rect().size; }
    LayoutRect rect() const;
    // Bottom left, top left, top right, bottom right, in world units (screen pixels on a canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Whether a screen point lies in the rectangle as drawn (moved, scaled and turned).
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // Layout, for the canvas and the layout pass.
    LayoutRect RectIn(const LayoutRect& parent) const;
    glm::vec2 AnchorReferenceIn(const LayoutRect& parent) const;
    // The parent's rectangle changed: keep the anchored position (placing the element first if it
    // has not been placed yet).
    void FollowParent(const LayoutRect& before, const LayoutRect& after);
    bool IsPlaced() const { return placed_; }

    ENGINE_FIELDS;
    void OnBeforeFieldsRead() const override;
    void OnCreate() override;

private:
    LayoutRect ParentRect() const;
    void Place();
    template <class Change>
    void ChangeShape(Change change);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // The data's anchored position; once placed, the transform holds it and this is brought up to
    // date before the fields are read (OnBeforeFieldsRead).
    mutable glm::vec2 anchoredPosition_{0.0f};
    bool placed_ = false;
};

}  // namespace engine
