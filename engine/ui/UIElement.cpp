/*
 * Computes an element's rectangle from its parent's and converts between the anchored position and
 * the transform's local position. Until placed_ is set, anchoredPosition_ holds the position;
 * afterwards the transform does, and reads are worked back from it. Creation, a setter or the
 * parent's layout can be what first places an element, and shape changes go on to lay out the
 * subtree.
 */
#include "engine/ui/UIElement.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/UILayout.h"

namespace engine {

ENGINE_REGISTER_TYPE(UIElement);

namespace {
void SetLocalXY(Transform& transform, glm::vec2 xy) {
    const glm::vec3 local = transform.localPosition();
    transform.localPosition({xy.x, xy.y, local.z});
}
glm::vec2 LocalXY(const Transform& transform) { return glm::vec2(transform.localPosition()); }
}  // namespace

ENGINE_DESCRIBE(UIElement, self, fields) {
    fields("anchorMin", self.anchorMin_)("anchorMax", self.anchorMax_)("pivot", self.pivot_)(
        "sizeDelta", self.sizeDelta_)("anchoredPosition", self.anchoredPosition_);
}

void UIElement::OnBeforeFieldsRead() const {
    // Once placed, the transform holds the position; copies and dumps take it from there.
    if (placed_) anchoredPosition_ = anchoredPosition();
}

void UIElement::OnCreate() {
    // An element placed by an ancestor's pass has its whole subtree placed already.
    if (placed_) return;
    Place();
    UILayout::PlaceUnplaced(transform());
}

// Without a parent the rectangle has zero size, so every anchor falls on the origin and the
// anchored position equals the local one.
LayoutRect UIElement::ParentRect() const {
    const Transform* parent = transform().parent();
    return parent ? UILayout::RectOf(*parent) : LayoutRect{};
}

LayoutRect UIElement::RectIn(const LayoutRect& parent) const {
    return {(anchorMax_ - anchorMin_) * parent.size + sizeDelta_, pivot_};
}

LayoutRect UIElement::rect() const { return RectIn(ParentRect()); }

// The point the pivot is offset from. In a 400-wide parent with a centred pivot, anchors 0 and 1
// lie at -200 and 200; an element pivot of 0.25 puts the reference at -100.
glm::vec2 UIElement::AnchorReferenceIn(const LayoutRect& parent) const {
    const glm::vec2 lowAnchor = parent.min() + anchorMin_ * parent.size;
    const glm::vec2 highAnchor = parent.min() + anchorMax_ * parent.size;
    return lowAnchor + (highAnchor - lowAnchor) * pivot_;
}

glm::vec2 UIElement::anchoredPosition() const {
    if (!placed_) return anchoredPosition_;
    return LocalXY(transform()) - AnchorReferenceIn(ParentRect());
}

void UIElement::anchoredPosition(const glm::vec2& value) {
    anchoredPosition_ = value;
    placed_ = true;
    SetLocalXY(transform(), AnchorReferenceIn(ParentRect()) + value);
}

void UIElement::Place() { anchoredPosition(anchoredPosition_); }

void UIElement::FollowParent(const LayoutRect& before, const LayoutRect& after) {
    if (!placed_) {
        placed_ = true;
        SetLocalXY(transform(), AnchorReferenceIn(after) + anchoredPosition_);
        return;
    }
    // Adding only the shift keeps any movement made on the transform: if the reference goes from
    // 200 to 300, the element moves by 100.
    SetLocalXY(transform(), LocalXY(transform()) + AnchorReferenceIn(after) - AnchorReferenceIn(before));
}

// Applies a shape change while holding the anchored position. That position and the old rectangle
// must be read before change() runs, since both depend on the fields it writes; the subtree is
// then laid out from the old rectangle to the new.
template <class Change>
void UIElement::ChangeShape(Change change) {
    const LayoutRect parent = ParentRect();
    const glm::vec2 anchored = anchoredPosition();
    const LayoutRect before = RectIn(parent);
    change();
    anchoredPosition(anchored);
    UILayout::Relayout(transform(), before, RectIn(parent));
}

void UIElement::anchorMin(const glm::vec2& value) {
    ChangeShape([&] { anchorMin_ = value; });
}
void UIElement::anchorMax(const glm::vec2& value) {
    ChangeShape([&] { anchorMax_ = value; });
}
void UIElement::pivot(const glm::vec2& value) {
    ChangeShape([&] { pivot_ = value; });
}
void UIElement::sizeDelta(const glm::vec2& value) {
    ChangeShape([&] { sizeDelta_ = value; });
}

std::array<glm::vec3, 4> UIElement::GetWorldCorners() const {
    const LayoutRect own = rect();
    const glm::vec2 low = own.min();
    const glm::vec2 high = own.max();
    const Transform& t = transform();
    return {t.TransformPoint({low.x, low.y, 0.0f}), t.TransformPoint({low.x, high.y, 0.0f}),
            t.TransformPoint({high.x, high.y, 0.0f}), t.TransformPoint({high.x, low.y, 0.0f})};
}

bool UIElement::ContainsScreenPoint(glm::vec2 screenPoint) const {
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    // A rectangle shrunk to nothing covers no point.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return false;
    // The point takes the element's own depth, so for an unturned element it lies in the
    // rectangle's plane.
    const glm::vec3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, t.position().z});
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    const LayoutRect own = rect();
    const glm::vec2 low = own.min();
    const glm::vec2 high = own.max();
    // Edges count as inside, so two touching elements both contain a point on their shared edge.
    return local.x >= low.x && local.x <= high.x && local.y >= low.y && local.y <= high.y;
}

}  // namespace engine
