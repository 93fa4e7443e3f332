#pragma once

#include "game/level/LevelBehaviour.h"
#include "game/level/TemplateLevelAdjustor.h"

namespace game {

// The game's level adjustor: levels are clones of templates rooted in a LevelBehaviour.
class LevelController_LevelBehaviour final : public TemplateLevelAdjustor<LevelBehaviour> {};

}  // namespace game
