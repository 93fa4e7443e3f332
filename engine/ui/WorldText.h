#pragma once

#include "engine/ui/TextLabel.h"

namespace engine {

// A text label placed in the 3D scene (a vehicle's level above it). It is drawn in its object's
// local x-y plane, readable by a camera that looks along the object's forward; a billboard keeps
// it turned to the camera. Its line height is in world units, before the object's scale.
class WorldText final : public TextLabel<float> {
public:
    WorldText() : TextLabel(1.0f) {}
};

}  // namespace engine
