#pragma once

#include <string_view>

namespace game {

// Category names for registered routines. The registry stores a routine's category and reads
// nothing from it.
struct RoutineTypes {
    static constexpr std::string_view Base = "Base";
    static constexpr std::string_view General = "General";
    static constexpr std::string_view App = "App";
};

}  // namespace game
