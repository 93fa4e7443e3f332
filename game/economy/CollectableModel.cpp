#include "game/economy/CollectableModel.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_REGISTER_TYPE(CollectableModel);

void CollectableModel::Describe(engine::Fields& fields) {
    fields("_id", _id)("_category", _category)("_image", _image);
}

}  // namespace game
