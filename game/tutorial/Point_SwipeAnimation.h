#pragma once

#include "game/tutorial/PointAnimBase.h"

namespace game {

// Slides from one world point to another (a drag to make), starting over each second.
class Point_SwipeAnimation : public PointAnimBase {
protected:
    void StartAnimation() override;
};

}  // namespace game
