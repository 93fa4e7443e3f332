#include "game/level/GameSettingsKeys.h"

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetSource.h"
#include "engine/core/SceneObject.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "game/economy/CollectableModel.h"
#include "game/economy/LevelUpSpawnCar_Button.h"
#include "game/level/LevelAdjustor.h"
#include "game/tutorial/TutorialBase.h"
#include "game/tutorial/TutorialController.h"

namespace game {

namespace {

void AddTutorialKeys(engine::SettingsKeys& keys, const engine::SceneObject& root) {
    std::vector<TutorialController*> tutorials;
    root.GetComponentsInChildren(tutorials, true);
    for (const TutorialController* tutorial : tutorials) {
        if (!tutorial->_tutorialIndexKey.empty()) {
            keys.Add(tutorial->_tutorialIndexKey, 0, "the steps of the tutorial done so far");
        }
    }
}

}  // namespace

engine::SettingsKeys GameSettingsKeys::FromCode() {
    engine::SettingsKeys keys;
    keys.Add(LevelAdjustor::LevelKey, 1, "the level being played (from 1)");
    keys.Add(LevelAdjustor::PreviousLevelKey, 0, "the level played before, 0 before the first");
    keys.Add("LevelSucceed_{n}", 0, "1 once level n has been won");
    keys.Add(LevelUpSpawnCar_Button::CarSpawnLevelKey, 0, "the level of the vehicles the shop sells");
    return keys;
}

void GameSettingsKeys::AddFromAssets(engine::SettingsKeys& keys, engine::AssetDatabase& database) {
    // Problems are `validate`'s business; here a file that does not load names no keys.
    engine::LoadReport ignored;
    // The prefabs name layers and tags, which only the project table makes known: without it the
    // levels would not load and their tutorials' keys would be missed.
    database.LoadProject(ignored);
    for (const std::string& path : database.source().ListJsonFiles()) {
        if (path == engine::ProjectSettings::FileName || database.HasFailed(path)) continue;
        const std::optional<engine::LoadedAsset> loaded = database.LoadAsset(path, ignored);
        if (!loaded) continue;
        if (const auto* currency = dynamic_cast<const CollectableModel*>(loaded->dataAsset)) {
            if (!currency->Id().empty()) keys.Add(currency->Id(), 0, "the balance of the currency " + currency->Id());
        }
        if (loaded->prefab) AddTutorialKeys(keys, *loaded->prefab);
    }
}

}  // namespace game
