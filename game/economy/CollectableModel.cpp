/*
 * Registers the currency asset and names the three fields the engine sees on it.
 */
#include "game/economy/CollectableModel.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(CollectableModel);

ENGINE_DESCRIBE(CollectableModel, self, fields) {
    fields("_id", self._id)("_category", self._category)("_image", self._image);
}

}  // namespace game
