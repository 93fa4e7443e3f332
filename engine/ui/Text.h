#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label of the screen interface, drawn in its object's UIElement rectangle.
class Text final : public Behaviour {
public:
    const std::string& text() const { return text_; }
    void text(std::string value) { text_ = std::move(value); }
    // Line height in canvas units.
    int fontSize() const { return fontSize_; }
    void fontSize(int value) { fontSize_ = value; }
    const Color& color() const { return color_; }
    void color(const Color& value) { color_ = value; }
    TextAnchor alignment() const { return alignment_; }
    void alignment(TextAnchor value) { alignment_ = value; }

    ENGINE_FIELDS;

private:
    std::string text_;
    int fontSize_ = 48;
    Color color_ = Color::White();
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace engine
