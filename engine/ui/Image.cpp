/*
 * Registers the image type and describes its fields; these bypass the setters, so fillAmount()
 * clamps on reading too.
 */
#include "engine/ui/Image.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(Image);

ENGINE_DESCRIBE(Image, self, fields) {
    fields("sprite", self.sprite_)("color", self.color_)("type", self.type_)("fillMethod", self.fillMethod_)(
        "fillAmount", self.fillAmount_);
}

}  // namespace engine
