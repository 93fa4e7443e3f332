#pragma once

#include <initializer_list>
#include <string_view>

namespace game {

// Answers whether messages of given categories may be shown. The game shows no category-filtered
// messages, so the answer is always no; loggers filter by their level instead.
class LogController {
public:
    static void Initialize() {}
    static bool CanDisplayLog(std::initializer_list<std::string_view>) { return false; }
};

}  // namespace game
