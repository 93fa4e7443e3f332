/*
 * Derives a canvas's pixel scale from its settings and the screen, pins its object to the screen
 * centre at that scale, and hands the old and new rectangles to the layout pass so the elements
 * below can follow. Enabling, a screen resize and the scale setters all end in Refresh(), which
 * pins before it lays out. CollectInDrawOrder picks one world's layers from a registry shared by
 * all worlds.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/scene/EnabledRegistry.h"
#include "engine/scene/Screen.h"
#include "engine/ui/UILayout.h"

namespace engine {

ENGINE_REGISTER_TYPE(Canvas);

ENGINE_DESCRIBE(Canvas, self, fields) {
    fields("scaleMode", self.scaleMode_)("referenceResolution", self.referenceResolution_)(
        "matchWidthOrHeight", self.matchWidthOrHeight_)("screenMatchMode", self.screenMatchMode_)(
        "scaleFactor", self.scaleFactor_)("sortingOrder", self.sortingOrder_);
}

void Canvas::Report(const char* problem) const {
    badScale_.Report(this, [&] { return "The canvas on '" + name() + "' " + problem + "; it is drawn at scale 1"; });
}

float Canvas::scale() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) {
        if (scaleFactor_ > 0.0f && std::isfinite(scaleFactor_)) return scaleFactor_;
        Report("has a scale factor that is not positive");
        return 1.0f;
    }
    // Written as a negated test so that NaN, which fails any > comparison, is reported too instead
    // of reaching the divisions.
    if (!(referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f)) {
        Report("has a reference resolution that is not positive");
        return 1.0f;
    }
    const float widthRatio = static_cast<float>(Screen::width()) / referenceResolution_.x;
    const float heightRatio = static_cast<float>(Screen::height()) / referenceResolution_.y;
    // On a 1080 x 2400 screen with the default 1080 x 1920 reference the ratios are 1 and 1.25;
    // the smaller, 1, keeps the full width visible.
    if (screenMatchMode_ == CanvasScreenMatchMode::Expand) return std::min(widthRatio, heightRatio);
    const float match = std::isfinite(matchWidthOrHeight_) ? std::clamp(matchWidthOrHeight_, 0.0f, 1.0f) : 0.0f;
    const float widthLog = std::log2(widthRatio);
    const float heightLog = std::log2(heightRatio);
    // A 2160 x 1920 screen has ratios 2 and 1, so logs 1 and 0; match 0.5 gives 2^0.5, about 1.41,
    // where a plain average would give 1.5.
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

glm::vec2 Canvas::size() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scale();
}

void Canvas::PinToScreen() {
    Transform& t = transform();
    t.position({static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f});
    t.rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 parentScale(1.0f);
    if (const Transform* parent = t.parent()) parentScale = parent->lossyScale();
    // A zero parent scale cannot be cancelled, so it counts as 1 to avoid dividing by zero below.
    for (int axis = 0; axis < 3; ++axis) {
        if (parentScale[axis] == 0.0f) parentScale[axis] = 1.0f;
    }
    t.localScale(glm::vec3(scale()) / parentScale);
}

void Canvas::Refresh() {
    PinToScreen();
    const LayoutRect now = rect();
    // Elements follow the difference between the two rectangles, so the first pass, which has no
    // earlier one, passes the current rectangle twice.
    UILayout::Relayout(transform(), hasLaidOut_ ? laidOut_ : now, now);
    laidOut_ = now;
    hasLaidOut_ = true;
}

void Canvas::SettingChanged() {
    if (isActiveAndEnabled()) Refresh();
}

void Canvas::scaleMode(CanvasScaleMode value) {
    scaleMode_ = value;
    SettingChanged();
}
void Canvas::referenceResolution(const glm::vec2& value) {
    referenceResolution_ = value;
    SettingChanged();
}
void Canvas::matchWidthOrHeight(float value) {
    matchWidthOrHeight_ = value;
    SettingChanged();
}
void Canvas::screenMatchMode(CanvasScreenMatchMode value) {
    screenMatchMode_ = value;
    SettingChanged();
}
void Canvas::scaleFactor(float value) {
    scaleFactor_ = value;
    SettingChanged();
}

void Canvas::OnEnable() {
    Screen::Resized().Add(*this, &Canvas::OnScreenResized);
    EnabledRegistry<Canvas>::Add(*this);
    // Resizes and setting changes do not refresh a disabled canvas, so the layout catches up here.
    Refresh();
}

void Canvas::OnDisable() {
    Screen::Resized().Remove(*this, &Canvas::OnScreenResized);
    EnabledRegistry<Canvas>::Remove(*this);
}

void Canvas::CollectInDrawOrder(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& entry : EnabledRegistry<Canvas>::Items()) {
        Canvas* canvas = entry.Get();
        if (canvas && &canvas->world() == &world && canvas->isActiveAndEnabled()) out.push_back(canvas);
    }
    // Insertion sort: stable, few layers, and unlike std::stable_sort it never allocates, as the
    // pointer asks for the layers every frame.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* moving = out[i];
        std::size_t j = i;
        // The strict comparison leaves canvases of equal order in the order they were enabled.
        for (; j > 0 && out[j - 1]->sortingOrder() > moving->sortingOrder(); --j) out[j] = out[j - 1];
        out[j] = moving;
    }
}

}  // namespace engine
