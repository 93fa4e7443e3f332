#pragma once

#include "game/tutorial/PointAnimBase.h"

namespace game {

// Pulses below a screen point (a button).
class Point_ClickAnimation : public PointAnimBase {
protected:
    void StartAnimation() override;
};

}  // namespace game
