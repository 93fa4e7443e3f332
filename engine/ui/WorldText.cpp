#include "engine/ui/WorldText.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(WorldText);

ENGINE_DESCRIBE(WorldText, self, fields) {
    fields("text", self.text_)("fontSize", self.fontSize_)("color", self.color_)("alignment", self.alignment_);
}

}  // namespace engine
