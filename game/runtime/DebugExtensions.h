#pragma once

#include <functional>
#include <string_view>

namespace game {

class DebugExtensions {
public:
    // Runs `preProcess`, then times `testCase`. The time is not reported anywhere.
    static void Watch(const std::function<void()>& testCase, std::string_view message,
                      const std::function<void()>& preProcess = {});
};

}  // namespace game
