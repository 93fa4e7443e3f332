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

ENGINE_DESCRIBE(MergeData, self, fields) {
    fields("level", self.level)("skinTemplate", self.skinTemplate)("ownType", self.ownType)("mergeDictionary",
                                                                                            self.mergeDictionary);
}

}  // namespace game
