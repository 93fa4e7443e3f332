#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class LoadReport;
class ValidationContext;
}  // namespace engine

namespace game::Pool {

class PoolCreateController;

// The data rules of the pools, checked by `crushlane validate`: every entry of a PoolCreateController
// builds a pool in play, and every scene that builds pools has a PoolManager for them and a pool for
// every item type the game takes. Registered with the validator from PoolRules.cpp.
class PoolRules {
public:
    // Item types that the game takes from component pools of one class.
    struct RequiredPools {
        std::string className;
        std::vector<std::string> itemTypes;
    };

    // Declared by the subsystems that take the items (the board for its vehicles, the enemies for
    // theirs), from their own rules, so that the pools know no other subsystem. Returns true, for
    // static registration.
    static bool RequireComponentPools(std::string_view className, std::vector<std::string> itemTypes);
    static const std::vector<RequiredPools>& Required();

    // Each entry: a known kind and class, an item type, a template that has the class, a count of
    // 0 or more, and no item type twice within one kind.
    static void CheckEntries(const PoolCreateController& controller, const engine::ValidationContext& context,
                             engine::LoadReport& report);
    // Each scene with a PoolCreateController: an active PoolManager, the required pools, and no item
    // type built twice by different controllers.
    static void CheckScenes(const engine::ValidationContext& context, engine::LoadReport& report);
};

}  // namespace game::Pool
