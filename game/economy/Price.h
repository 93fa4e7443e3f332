#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "game/economy/Collectable.h"

namespace game {

// The prices of a button's steps: entry i is the price of step i (only its amount counts).
struct Price {
    std::vector<Collectable> cost;

    void Describe(engine::Fields& fields) { fields("cost", cost); }
};

}  // namespace game
