#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

// The project's 32 named layers. Layer 0 is "Default"; the rest are named by the layer table of the
// game's data (or by tests).
class Layers {
public:
    static constexpr int Count = 32;

    static const std::string& Name(int layer);
    static void SetName(int layer, std::string_view name);
    static int IndexOf(std::string_view name);
    // Back to the start-up table: only "Default" named, every pair of layers colliding.
    static void Reset();

private:
    static std::array<std::string, Count>& Table();
};

}  // namespace engine
