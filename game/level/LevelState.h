/*
 * The phases of a level, in the order LevelUIManager sets them.
 */
#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

ENGINE_ENUM(LevelState, Start = 0, Game = 1, Finish = 2)

}  // namespace game
