/*
 * Runs preProcess and then testCase, skipping either if it is empty; the clock starts between
 * them, so setup time is not counted.
 */
#include "game/runtime/DebugExtensions.h"

#include <chrono>

namespace game {

void DebugExtensions::Watch(const std::function<void()>& testCase, std::string_view, const std::function<void()>& preProcess) {
    if (preProcess) preProcess();
    const auto started = std::chrono::steady_clock::now();
    if (testCase) testCase();
    [[maybe_unused]] const auto elapsed = std::chrono::steady_clock::now() - started;
}

}  // namespace game
