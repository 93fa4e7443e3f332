#pragma once

#include <string_view>

#include "engine/settings/SettingsStore.h"

namespace engine {

// The current world's stored settings, for game code.
class StoredSettings {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    // True once the value is on disk (see SettingsStore::SetInt).
    static bool SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool Save();
    // Groups the writes of one step (several keys that must stay in step) into one transaction:
    // `auto group = StoredSettings::GroupWrites();`
    static SettingsStore::WriteGroup GroupWrites();
};

}  // namespace engine
