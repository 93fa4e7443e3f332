/*
 * Registers the item kind asset and describes its single field, `type`.
 */
#include "game/board/ItemType.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(ItemType);

ENGINE_DESCRIBE(ItemType, self, fields) { fields("type", self.type); }

}  // namespace game
