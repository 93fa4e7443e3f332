#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The kinds of pointer hint.
ENGINE_ENUM(PointAnimations, SelectAnimation = 0, SwipeAnimation = 1, ClickAnimation = 2)

}  // namespace game
