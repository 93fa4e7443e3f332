#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/board/ItemTypeToMergeDataDictionary.h"

namespace game {

class Entity;

// One item template as merging sees it: its level, the template and its merge table.
class MergeData : public engine::DataAsset {
public:
    // Only items of equal level merge. It is also the number a vehicle shows and its strength.
    int level = 0;
    // The item this data describes; its `type` names the pool such items come from.
    engine::Ref<Entity> skinTemplate;
    // This item's kind, looked up in a partner's table.
    engine::Ref<ItemType> ownType;
    ItemTypeToMergeDataDictionary mergeDictionary;

    // The product of merging with an item of kind `partnerType`; none when the table has no entry.
    MergeData* ProductFor(const ItemType* partnerType) const;

    ENGINE_FIELDS;
};

}  // namespace game
