#pragma once

#include "game/tutorial/PointAnimBase.h"

namespace game {

// Pulses below a world point (a vehicle to press).
class Point_SelectAnimation : public PointAnimBase {
protected:
    void StartAnimation() override;
    void StopAnimation() override;
};

}  // namespace game
