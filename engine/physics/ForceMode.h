#pragma once

#include "engine/core/EnumInfo.h"

namespace engine {

// How a force handed to a rigid body is applied:
//   Force          continuous, spread over the next physics step, scaled by the body's mass;
//   Impulse        at once, scaled by the body's mass;
//   VelocityChange at once, mass ignored;
//   Acceleration   continuous over the next physics step, mass ignored.
ENGINE_ENUM(ForceMode, Force, Impulse, VelocityChange, Acceleration)

}  // namespace engine
