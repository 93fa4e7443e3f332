#pragma once

#include "engine/core/EnumInfo.h"

namespace engine {

// Where text sits in its rectangle (screen text) or around its origin (world text).
ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter,
            LowerRight)

}  // namespace engine
