#include "game/board/ItemType.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(ItemType);

void ItemType::Describe(engine::Fields& fields) { fields("type", type); }

}  // namespace game
