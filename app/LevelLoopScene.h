#pragma once

#include "engine/time/World.h"

namespace crushlane {

// The level loop built in code: the level-flow controller, a few level templates and an
// automatic player that presses play, then wins or loses each level by the shared random source.
class LevelLoopScene {
public:
    static void Build(engine::World& world, float winChance);
};

}  // namespace crushlane
