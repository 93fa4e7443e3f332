#include "game/board/MergeData.h"

#include "engine/core/TypeOf.h"
#include "game/board/Entity.h"
#include "game/board/ItemType.h"

namespace game {

ENGINE_REGISTER_TYPE(MergeData);

MergeData* MergeData::ProductFor(const ItemType* partnerType) const {
    // A missing kind must not match a table entry whose key asset is missing too.
    if (!partnerType) return nullptr;
    const auto entry = mergeDictionary.find(engine::Ref<ItemType>(partnerType));
    return entry == mergeDictionary.end() ? nullptr : entry->second.Get();
}

void MergeData::Describe(engine::Fields& fields) {
    fields("level", level)("skinTemplate", skinTemplate)("ownType", ownType)("mergeDictionary", mergeDictionary);
}

}  // namespace game
