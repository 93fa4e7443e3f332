/*
 * Registers SkinnedMeshRenderer as a type; its state and fields come from Renderer.
 */
#include "engine/scene/SkinnedMeshRenderer.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(SkinnedMeshRenderer);

}  // namespace engine
