/*
 * Registers WorldText with the engine's types through the ENGINE_REGISTER_TYPE macro.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(WorldText);

}  // namespace engine
