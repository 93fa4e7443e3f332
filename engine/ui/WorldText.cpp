#include "engine/ui/WorldText.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(WorldText);

void WorldText::Describe(Fields& fields) {
    fields("text", text_)("fontSize", fontSize_)("color", color_)("alignment", alignment_);
}

}  // namespace engine
