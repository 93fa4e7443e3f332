#include "app/LevelLoopScene.h"

#include "app/AutoPlayer.h"
#include "app/HintFollower.h"
#include "game/level/LevelGameController.h"

namespace crushlane {

void LevelLoopScene::Build(engine::World& world) {
    auto makeTemplate = [&](const char* name) -> game::LevelBehaviour& {
        return world.templates().CreateObject(name).AddComponent<game::LevelBehaviour>();
    };
    auto& controllerObject = world.scene().CreateObject("LevelGameController");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<game::LevelGameController>();
    auto& adjustor = controller.LevelController();
    for (const char* name : {"Level_Tutorial", "Level_Fields"})
        adjustor._levelsOrdered.emplace_back(&makeTemplate(name));
    for (const char* name : {"Level_Bridge", "Level_Harbour", "Level_Canyon"}) {
        adjustor._secondaryLevels.emplace_back(&makeTemplate(name));
    }
    controllerObject.SetActive(true);
}

void LevelLoopScene::AddAutoPlayer(engine::World& world, float winChance, bool followHints) {
    engine::SceneObject& player = world.scene().CreateObject("AutoPlayer");
    player.AddComponent<AutoPlayer>().winChance = winChance;
    // Follows a tutorial's hints while one shows them.
    if (followHints) player.AddComponent<HintFollower>();
}

}  // namespace crushlane
