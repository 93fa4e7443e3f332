/*
 * Registers the sprite type and names its one data field, imagePath.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(Sprite);

ENGINE_DESCRIBE(Sprite, self, fields) { fields("imagePath", self.imagePath_); }

}  // namespace engine
