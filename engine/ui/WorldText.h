#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label placed in the 3D scene (a vehicle's level above it). It is drawn in its object's
// local x-y plane, readable by a camera that looks along the object's forward; a billboard keeps
// it turned to the camera.
class WorldText final : public Behaviour {
public:
    const std::string& text() const { return text_; }
    void text(std::string value) { text_ = std::move(value); }
    // Line height in world units, before the object's scale.
    float fontSize() const { return fontSize_; }
    void fontSize(float value) { fontSize_ = value; }
    const Color& color() const { return color_; }
    void color(const Color& value) { color_ = value; }
    TextAnchor alignment() const { return alignment_; }
    void alignment(TextAnchor value) { alignment_ = value; }

    ENGINE_FIELDS;

private:
    std::string text_;
    float fontSize_ = 1.0f;
    Color color_ = Color::White();
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace engine
