#pragma once

#include "engine/time/World.h"

namespace crushlane {

// The level loop built in code, for runs without an assets folder: the level-flow controller and a
// few empty level templates. The automatic player that presses play, then wins or loses each level
// by the shared random source, is added to any scene the same way.
class LevelLoopScene {
public:
    static void Build(engine::World& world);
    static void AddAutoPlayer(engine::World& world, float winChance);
};

}  // namespace crushlane
