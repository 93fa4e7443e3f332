#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game::Pool {

// How many objects pools may make up front. A count authored by mistake (2147483647) would
// otherwise have the game clone until the machine runs out of memory. Validation refuses what
// play refuses, with the same words; in play a refused pool is built empty (it still grows on
// demand, one object per request).
struct PoolLimits {
    // Objects one pool makes up front.
    static constexpr std::int64_t MaxInitialObjectCount = 1000;
    // Objects all the pools of one scene make up front together.
    static constexpr std::int64_t MaxInitialObjectsPerScene = 5000;

    // Why a pool may not make `count` objects up front after its scene's pools made `madeBefore`;
    // none when it may.
    static std::optional<std::string> RefuseInitialCount(std::int64_t count, std::int64_t madeBefore);
};

}  // namespace game::Pool
