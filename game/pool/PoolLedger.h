#pragma once

#include <cstddef>

namespace game::Pool {

// What a pool has made and where those objects are now, for soaks and checks: a pool that holds
// every object it made has `held == made` (each idle or out, and still there).
struct PoolLedger {
    std::size_t made = 0;  // clones made since the pool was built
    std::size_t idle = 0;
    std::size_t out = 0;
    std::size_t held = 0;  // idle or out objects that still exist

    bool HoldsEverything() const { return held == made && idle + out == made; }
};

}  // namespace game::Pool
