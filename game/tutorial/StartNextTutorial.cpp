/*
 * Registers a behaviour type that has no code of its own.
 */
#include "game/tutorial/StartNextTutorial.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(StartNextTutorial);

}  // namespace game
