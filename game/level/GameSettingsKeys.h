#pragma once

#include "engine/settings/SettingsKeys.h"

namespace engine {
class AssetDatabase;
}

namespace game {

// The stored-settings keys this game uses: those its code reads, and those its data names (each
// currency's balance under the currency's id, each tutorial's progress under its index key).
class GameSettingsKeys {
public:
    static engine::SettingsKeys FromCode();
    // Loads every asset of the database's folder and adds the keys they name.
    static void AddFromAssets(engine::SettingsKeys& keys, engine::AssetDatabase& database);
};

}  // namespace game
