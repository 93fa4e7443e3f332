#include "engine/ui/Sprite.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(Sprite);

void Sprite::Describe(Fields& fields) { fields("imagePath", imagePath_); }

}  // namespace engine
