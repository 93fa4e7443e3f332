#pragma once

#include <string_view>

namespace engine {

// The current world's stored settings, for game code.
class StoredSettings {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void Save();
};

}  // namespace engine
