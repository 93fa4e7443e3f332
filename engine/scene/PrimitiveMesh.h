#pragma once

#include "engine/core/EnumInfo.h"

namespace engine {

// The shapes the renderer can draw. Each fits the unit cube around its object's origin (a plane
// and a quad lie flat and face up and back respectively); the object's scale sizes it.
ENGINE_ENUM(PrimitiveMesh, Box, Sphere, Capsule, Cylinder, Plane, Quad)

}  // namespace engine
