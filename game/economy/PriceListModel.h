#pragma once

#include <cstdint>

#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"
#include "game/economy/Price.h"

namespace game {

// A list of prices authored as data, one per step (vehicle level, upgrade level...).
class PriceListModel : public engine::DataAsset {
public:
    Price _priceList;

    // The amount of entry `entityLevel`. Callers stay within GetMaxLevel(); a step outside the list
    // is a data error, logged, and costs nothing.
    std::int32_t GetPrice(std::int32_t entityLevel) const;
    // The last step that has a price: the number of entries minus one.
    std::int32_t GetMaxLevel() const;

    ENGINE_FIELDS;
};

}  // namespace game
