#include "game/level/TowerHealtBar.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(TowerHealtBar);

void TowerHealtBar::Describe(engine::Fields& fields) { fields("_fill", _fill)("_maxHealt", _maxHealt); }

}  // namespace game
