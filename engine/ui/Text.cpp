/*
 * Registers the text label type; its fields come from TextLabel.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_REGISTER_TYPE(Text);

}  // namespace engine
