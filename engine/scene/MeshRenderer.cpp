/*
 * Registers MeshRenderer as a type; its state and fields come from Renderer.
 */
#include "engine/scene/MeshRenderer.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshRenderer);

}  // namespace engine
