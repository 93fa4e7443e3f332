#pragma once

#include "engine/time/World.h"

namespace crushlane {

class AutoPlayer;

// The level loop built in code, for runs without an assets folder: the level-flow controller and a
// few empty level templates. The automatic player (with the scripted pointer and the interface
// input it plays through) is added to any scene the same way.
class LevelLoopScene {
public:
    static void Build(engine::World& world);
    // `followHints`: it also follows the tutorial's pointer hints, and makes its own gestures. A
    // replay leaves both out, since the recording holds the pointer events they led to.
    static AutoPlayer& AddAutoPlayer(engine::World& world, float winChance, bool followHints = true);
};

}  // namespace crushlane
