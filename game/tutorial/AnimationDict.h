#pragma once

#include <map>

#include "engine/core/Ref.h"
#include "game/tutorial/PointAnimations.h"

namespace game {

class PointAnimBase;

// The hint component of each kind; all three kinds are authored.
using AnimationDict = std::map<PointAnimations, engine::Ref<PointAnimBase>>;

}  // namespace game
