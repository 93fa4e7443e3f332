#pragma once

#include <string_view>

namespace game::Pool {

// The kinds of pool a PoolData entry can ask for.
struct PoolTypes {
    static constexpr std::string_view SceneObjectPool = "SceneObjectPool";
    static constexpr std::string_view ComponentPool = "ComponentPool";
};

}  // namespace game::Pool
