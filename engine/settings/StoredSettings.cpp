#include "engine/settings/StoredSettings.h"

#include "engine/settings/SettingsStore.h"
#include "engine/time/World.h"

namespace engine {

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    return World::Current().Settings().GetInt(key, defaultValue);
}
void StoredSettings::SetInt(std::string_view key, int value) { World::Current().Settings().SetInt(key, value); }
bool StoredSettings::HasKey(std::string_view key) { return World::Current().Settings().HasKey(key); }
void StoredSettings::DeleteKey(std::string_view key) { World::Current().Settings().DeleteKey(key); }
void StoredSettings::Save() { World::Current().Settings().Save(); }

}  // namespace engine
