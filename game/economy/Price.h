#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "game/economy/Collectable.h"

namespace game {

// The prices of a button's steps: entry i is the price of step i (only its amount counts).
struct Price {
    std::vector<Collectable> cost;

    ENGINE_INLINE_FIELDS(self, fields) { fields("cost", self.cost); }
};

}  // namespace game
