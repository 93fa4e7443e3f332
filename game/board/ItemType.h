#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Fields.h"

namespace game {

namespace ItemTypeKinds {
// The kinds of item that take part in merges.
ENGINE_ENUM(Type, Vehicle = 0)
}  // namespace ItemTypeKinds

// A kind of item that merges. Merge tables key on the asset itself: two assets of the same `type`
// are still different keys.
class ItemType : public engine::DataAsset {
public:
    using Type = ItemTypeKinds::Type;

    Type type = Type::Vehicle;

    ENGINE_FIELDS;
};

}  // namespace game
