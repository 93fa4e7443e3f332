#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// Message severities of the logging facade, in rising order.
ENGINE_ENUM(DebugLevels, None = 0, Debug = 5, Info = 10, Warning = 20, Exception = 30, Error = 40, Special = 50)

}  // namespace game
