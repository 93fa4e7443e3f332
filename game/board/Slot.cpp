/*
 * Registers the cell occupancy component with the engine's type system.
 */
#include "game/board/Slot.h"

#include "engine/core/TypeOf.h"
#include "game/board/Entity.h"

namespace game {

ENGINE_REGISTER_TYPE(Slot);

}  // namespace game
