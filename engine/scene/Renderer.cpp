#include "engine/scene/Renderer.h"

#include "engine/core/Fields.h"

namespace engine {

void Renderer::Describe(Fields& fields) { fields("mesh", mesh_)("color", color_); }

}  // namespace engine
