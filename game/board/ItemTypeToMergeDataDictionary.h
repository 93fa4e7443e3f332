#pragma once

#include <map>

#include "engine/core/Ref.h"

namespace game {

class ItemType;
class MergeData;

// A merge table: for each kind of partner (the asset itself, ordered by identity), the data of the
// product. A top-level item's table is empty.
using ItemTypeToMergeDataDictionary = std::map<engine::Ref<ItemType>, engine::Ref<MergeData>>;

}  // namespace game
