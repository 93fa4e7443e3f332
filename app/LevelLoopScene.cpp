#include "app/LevelLoopScene.h"

#include "app/AutoPlayer.h"
#include "app/HintFollower.h"
#include "engine/scene/PointerScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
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

AutoPlayer& LevelLoopScene::AddAutoPlayer(engine::World& world, float winChance, bool followHints) {
    // The player's hand: a scripted pointer, and the interface input that turns it into clicks.
    engine::PointerScript::Of(world);
    engine::UIInput::Of(world);
    engine::SceneObject& object = world.scene().CreateObject("AutoPlayer");
    auto& player = object.AddComponent<AutoPlayer>();
    player.winChance = winChance;
    // A replay feeds the pointer the gestures it recorded, the player's and the hints' alike.
    player.HandsOff(!followHints);
    // Follows a tutorial's hints while one shows them.
    if (followHints) object.AddComponent<HintFollower>();
    return player;
}

}  // namespace crushlane
