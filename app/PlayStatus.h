#pragma once

#include <vector>

#include "render/Inspector.h"

namespace engine {
class World;
}

namespace crushlane {

// The game state the inspector shows: the level (number, template, state), the clocks and the
// pools with how many of their objects are out.
class PlayStatus {
public:
    static void Fill(engine::World& world, std::vector<render::StatusLine>& lines);
};

}  // namespace crushlane
