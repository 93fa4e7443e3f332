#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// What a label shows and how, shared by the screen interface's text and text placed in the scene.
// `Size` is the line height in the label's own units.
template <class Size>
class TextLabel : public Behaviour {
public:
    // The text style record: data writes its fields on the label itself.
    struct Style {
        std::string text;
        Size fontSize{};
        Color color = Color::White();
        TextAnchor alignment = TextAnchor::MiddleCenter;

        ENGINE_INLINE_FIELDS(self, fields) {
            fields("text", self.text)("fontSize", self.fontSize)("color", self.color)("alignment", self.alignment);
        }
    };

    const std::string& text() const { return style_.text; }
    void text(std::string value) { style_.text = std::move(value); }
    Size fontSize() const { return style_.fontSize; }
    void fontSize(Size value) { style_.fontSize = value; }
    const Color& color() const { return style_.color; }
    void color(const Color& value) { style_.color = value; }
    TextAnchor alignment() const { return style_.alignment; }
    void alignment(TextAnchor value) { style_.alignment = value; }

    ENGINE_INLINE_FIELDS(self, fields) { self.style_.Describe(fields); }

protected:
    explicit TextLabel(Size defaultSize) { style_.fontSize = defaultSize; }

private:
    Style style_;
};

}  // namespace engine
