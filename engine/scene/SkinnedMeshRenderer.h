#pragma once

#include "engine/scene/Renderer.h"

namespace engine {

// A drawn part of an animated model (a zombie's arm, its head). It holds the same state as a mesh
// renderer; the renderer poses it from the nearest animator above it.
class SkinnedMeshRenderer final : public Renderer {};

}  // namespace engine
