#pragma once

#include <string>
#include <string_view>

namespace game {

// Category names that log calls pass as prefixes.
struct LogTypes {
    static constexpr std::string_view None = "None";
    static constexpr std::string_view All = "All";
    static constexpr std::string_view Base = "Base";
    static constexpr std::string_view Config = "Config";
    static constexpr std::string_view GameLoop = "GameLoop";
    static constexpr std::string_view Performance = "Performance";
    // A settable name, not a constant.
    static inline std::string Analytic = "Analytic";
    static constexpr std::string_view ShortcutEditor = "ShortcutEditor";
};

}  // namespace game
