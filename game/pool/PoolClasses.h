#pragma once

#include <array>
#include <string_view>

namespace game::Pool {

// The component classes PoolCreateController can pool, each named after its class.
struct PoolClasses {
    static constexpr std::string_view Entity = "Entity";
    static constexpr std::string_view EnemyCombatBehaviour = "EnemyCombatBehaviour";
    static constexpr std::string_view BodyPart = "BodyPart";

    static constexpr std::array<std::string_view, 3> All{EnemyCombatBehaviour, Entity, BodyPart};
};

}  // namespace game::Pool
