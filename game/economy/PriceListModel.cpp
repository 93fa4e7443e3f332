/*
 * Answers price lookups from an authored list by checking the step against the list's bounds
 * first, so a bad step yields a logged zero and not an out-of-range read.
 */
#include "game/economy/PriceListModel.h"

#include <string>

#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"

namespace game {

ENGINE_REGISTER_TYPE(PriceListModel);

std::int32_t PriceListModel::GetPrice(std::int32_t entityLevel) const {
    const auto& cost = _priceList.cost;
    if (entityLevel < 0 || static_cast<std::size_t>(entityLevel) >= cost.size()) {
        engine::Log::Error("The price list '" + name() + "' has no price for step " + std::to_string(entityLevel));
        return 0;
    }
    return cost[static_cast<std::size_t>(entityLevel)].Amount;
}

// An empty list gives -1, so then not even step 0 has a price.
std::int32_t PriceListModel::GetMaxLevel() const { return static_cast<std::int32_t>(_priceList.cost.size()) - 1; }

ENGINE_DESCRIBE(PriceListModel, self, fields) { fields("_priceList", self._priceList); }

}  // namespace game
