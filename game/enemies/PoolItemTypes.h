#pragma once

#include <string_view>

namespace game {

// The item types of the game's pools: body parts by their key, zombies and vehicles by the name of
// their type.
struct PoolItemTypes {
    static constexpr std::string_view leftLeg = "leftLeg";
    static constexpr std::string_view rightLeg = "rightLeg";
    static constexpr std::string_view head = "head";
    static constexpr std::string_view leftArm = "leftArm";
    static constexpr std::string_view rightArm = "rightArm";
    static constexpr std::string_view torse = "torse";
    static constexpr std::string_view Zombie_1 = "Zombie_1";
    static constexpr std::string_view Zombie_2 = "Zombie_2";
    static constexpr std::string_view Zombie_3 = "Zombie_3";
    static constexpr std::string_view Zombie_4 = "Zombie_4";
    static constexpr std::string_view Vehicle_1 = "Vehicle_1";
    static constexpr std::string_view Vehicle_2 = "Vehicle_2";
    static constexpr std::string_view Vehicle_3 = "Vehicle_3";
    static constexpr std::string_view Vehicle_4 = "Vehicle_4";
    static constexpr std::string_view Vehicle_5 = "Vehicle_5";
};

}  // namespace game
