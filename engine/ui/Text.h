#pragma once

#include "engine/ui/TextLabel.h"

namespace engine {

// A text label of the screen interface, drawn in its object's UIElement rectangle. Its line height
// is in canvas units.
class Text final : public TextLabel<int> {
public:
    Text() : TextLabel(48) {}
};

}  // namespace engine
