#pragma once

#include "engine/core/EnumInfo.h"

namespace engine {

// Easing curves. Each maps progress 0..1 to eased progress, 0 at 0 and 1 at 1; the Back curves
// overshoot on the way. Tweens ease with OutQuad unless told otherwise.
ENGINE_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, InBack,
            OutBack, InOutBack)

float ApplyEase(Ease ease, float progress);

}  // namespace engine
