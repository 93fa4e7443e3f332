#pragma once

#include "engine/time/World.h"

namespace crushlane {

// The level loop built in code, for runs without an assets folder: the level-flow controller and a
// few empty level templates. The automatic player that presses play, then wins or loses each level
// by the shared random source, is added to any scene the same way.
class LevelLoopScene {
public:
    static void Build(engine::World& world);
    // `followHints`: it also follows the tutorial's pointer hints. A replay leaves that out, since
    // the recording holds the pointer events the hints led to.
    static void AddAutoPlayer(engine::World& world, float winChance, bool followHints = true);
};

}  // namespace crushlane
