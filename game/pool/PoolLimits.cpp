/*
 * Decides whether a pool may make its objects up front, and words a refusal as the tail of a
 * sentence that the caller begins.
 */
#include "game/pool/PoolLimits.h"

namespace game::Pool {

std::optional<std::string> PoolLimits::RefuseInitialCount(std::int64_t count, std::int64_t madeBefore) {
    if (count > MaxInitialObjectCount) {
        return "is " + std::to_string(count) + ": a pool makes at most " + std::to_string(MaxInitialObjectCount) +
               " objects up front, so it is built empty";
    }
    // Landing exactly on the budget passes: 4000 made before plus 1000 is admitted, 4001 plus 1000
    // is refused.
    if (count > 0 && madeBefore + count > MaxInitialObjectsPerScene) {
        return "is " + std::to_string(count) + ": with the " + std::to_string(madeBefore) +
               " objects the scene's pools make before it, that is over the budget of " +
               std::to_string(MaxInitialObjectsPerScene) + " pooled objects per scene, so it is built empty";
    }
    return std::nullopt;
}

}  // namespace game::Pool
