#pragma once

#include "engine/scene/Renderer.h"

namespace engine {

// A rigid drawn shape.
class MeshRenderer final : public Renderer {};

}  // namespace engine
