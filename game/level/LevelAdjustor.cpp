/*
 * Keeps the player's progress as two integers in the stored settings and moves both on after a
 * win. The getters read the settings at each call; only the index of the template in play is held
 * in memory, until LevelUp stores it.
 */
#include "game/level/LevelAdjustor.h"

#include "engine/settings/StoredSettings.h"

namespace game {

int LevelAdjustor::Level() const { return engine::StoredSettings::GetInt(LevelKey, 1); }
void LevelAdjustor::Level(int value) { engine::StoredSettings::SetInt(LevelKey, value); }

int LevelAdjustor::PreviousPlayedLevel() const { return engine::StoredSettings::GetInt(PreviousLevelKey, 0); }
void LevelAdjustor::PreviousPlayedLevel(int value) { engine::StoredSettings::SetInt(PreviousLevelKey, value); }

void LevelAdjustor::LevelUp() {
    // Both keys in one commit: a crash between them would restart the level with another template.
    const engine::SettingsStore::WriteGroup group = engine::StoredSettings::GroupWrites();
    // With index 2 in play at level 5, this stores PreviousLevel 2 and Level 6.
    PreviousPlayedLevel(_playingLevelIndex);
    Level(Level() + 1);
}

void LevelAdjustor::InvokeLevelCreated() {
    if (LevelCreated.HasListeners()) LevelCreated.Raise();
}

void LevelAdjustor::InvokeLevelDisposed() {
    if (LevelDisposed.HasListeners()) LevelDisposed.Raise();
}

}  // namespace game
