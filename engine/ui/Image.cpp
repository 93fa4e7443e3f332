#include "engine/ui/Image.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(Image);

void Image::Describe(Fields& fields) {
    fields("sprite", sprite_)("color", color_)("type", type_)("fillMethod", fillMethod_)("fillAmount", fillAmount_);
}

}  // namespace engine
