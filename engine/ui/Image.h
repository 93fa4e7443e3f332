#pragma once

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Simple draws the whole sprite; Filled draws the part given by the fill amount (bars, gauges).
ENGINE_ENUM(ImageType, Simple, Filled)
// Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top.
ENGINE_ENUM(ImageFillMethod, Horizontal, Vertical, Radial360)

// A picture of the screen interface, drawn in its object's UIElement rectangle and tinted by its
// colour. Without a sprite it is a plain rectangle of its colour.
class Image final : public Behaviour {
public:
    Sprite* sprite() const { return sprite_.Get(); }
    void sprite(Sprite* value) { sprite_ = value; }
    const Color& color() const { return color_; }
    void color(const Color& value) { color_ = value; }
    ImageType type() const { return type_; }
    void type(ImageType value) { type_ = value; }
    ImageFillMethod fillMethod() const { return fillMethod_; }
    void fillMethod(ImageFillMethod value) { fillMethod_ = value; }
    // 0 to 1; values outside are clamped.
    float fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
    void fillAmount(float value) { fillAmount_ = std::clamp(value, 0.0f, 1.0f); }

    ENGINE_FIELDS;

private:
    Ref<Sprite> sprite_;
    Color color_ = Color::White();
    ImageType type_ = ImageType::Simple;
    ImageFillMethod fillMethod_ = ImageFillMethod::Horizontal;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
