/*
 * Registers the bar's type and describes its two fields, nothing more.
 */
#include "game/level/TowerHealtBar.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(TowerHealtBar);

ENGINE_DESCRIBE(TowerHealtBar, self, fields) { fields("_fill", self._fill)("_maxHealt", self._maxHealt); }

}  // namespace game
