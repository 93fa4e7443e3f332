#pragma once

#include "engine/core/EnumInfo.h"

namespace engine {

// The shapes the renderer can draw. Each fits the unit cube around its object's origin and the
// object's scale sizes it. A plane lies in the x-z plane facing +y; a quad lies in the x-y plane
// facing -z, towards a camera that looks along +z.
ENGINE_ENUM(PrimitiveMesh, Box, Sphere, Capsule, Cylinder, Plane, Quad)

}  // namespace engine
