/*
 * A plain value that owns its strings, so a copy shares nothing with its source; the engine sees
 * its three fields under their own names.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace game {

// An amount of one currency, as a price lists it.
struct Collectable {
    std::string Id;
    std::vector<std::string> Category;
    std::int32_t Amount = 0;

    Collectable() = default;
    Collectable(std::string id, std::vector<std::string> category, std::int32_t amount)
        : Id(std::move(id)), Category(std::move(category)), Amount(amount) {}
    Collectable(const Collectable& other) = default;
    // Takes the currency and categories from the other but not its amount: from a price of 50 it
    // can make one of 80.
    Collectable(const Collectable& other, std::int32_t amount)
        : Id(other.Id), Category(other.Category), Amount(amount) {}
    Collectable& operator=(const Collectable& other) = default;

    ENGINE_INLINE_FIELDS(self, fields) { fields("Id", self.Id)("Category", self.Category)("Amount", self.Amount); }
};

}  // namespace game
