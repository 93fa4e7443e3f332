#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A marker the level data may carry; it does nothing.
class StartNextTutorial : public engine::Behaviour {};

}  // namespace game
