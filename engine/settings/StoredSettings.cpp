/*
 * Forwards each call to the settings store of whichever world is current at that moment. No store
 * is kept here, so once another world becomes current, the next call goes to that world's store. A
 * world must exist first, since World::Current throws std::logic_error otherwise.
 */
#include "engine/settings/StoredSettings.h"

#include "engine/settings/SettingsStore.h"
#include "engine/time/World.h"

namespace engine {

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    return World::Current().Settings().GetInt(key, defaultValue);
}
bool StoredSettings::SetInt(std::string_view key, int value) { return World::Current().Settings().SetInt(key, value); }
bool StoredSettings::HasKey(std::string_view key) { return World::Current().Settings().HasKey(key); }
bool StoredSettings::DeleteKey(std::string_view key) { return World::Current().Settings().DeleteKey(key); }
bool StoredSettings::Save() { return World::Current().Settings().Save(); }
SettingsStore::WriteGroup StoredSettings::GroupWrites() { return SettingsStore::WriteGroup(World::Current().Settings()); }

}  // namespace engine
