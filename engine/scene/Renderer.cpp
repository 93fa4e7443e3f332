/*
 * Describes the state shared by renderers, mesh and colour, as named fields.
 */
#include "engine/scene/Renderer.h"

#include "engine/core/Fields.h"

namespace engine {

ENGINE_DESCRIBE(Renderer, self, fields) { fields("mesh", self.mesh_)("color", self.color_); }

}  // namespace engine
