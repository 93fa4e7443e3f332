#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include "app/CachedChildren.h"

namespace engine {
class Button;
class PointerScript;
}  // namespace engine

namespace game {
class EnemyCombatBehaviour;
class Entity_Vehicle;
class GridBox;
class LevelBehaviour;
class LevelUIManager;
class LevelUpSpawnCar_Button;
class EntityCreateButton;
class PathController;
class TowerScript;
class TutorialBase;
class VehicleController;
}  // namespace game

namespace crushlane {

// Plays the current level as a player would, through the screen only: it taps the play, buy,
// upgrade, next and retry buttons and drags vehicles with the pointer, merging equal ones and
// dropping one on the lane of the zombie nearest the base. At the start of each level it decides,
// with `winChance`, whether to set out to win it or to leave it to the zombies (and lose it). A
// level without screens (the loop built in code) is started, and ended directly as won or lost
// with that chance.
class AutoPlayer final : public engine::Behaviour {
public:
    float secondsBeforePlay = 1.0f;
    // Between two actions, as a player's hand needs.
    float secondsBetweenActions = 0.3f;
    float winChance = 0.75f;
    // 1: every action follows the strategy, at the quickest hand; 0: every action is a random
    // one (a tap on buy or upgrade, a drag of any vehicle anywhere, or nothing) and the hand is
    // slow. In between, each action follows the strategy with this chance (docs/autoplayer.md).
    float skill = 1.0f;
    // What the lowest skill adds to the pause between two actions.
    float slowestExtraSeconds = 1.5f;
    // Levels without screens only: how long they run.
    float secondsOfPlay = 5.0f;

    // A replay feeds the pointer from its recording, which holds this player's gestures already:
    // the player then decides as before (its draws stay in step) but moves no pointer itself.
    void HandsOff(bool value) { handsOff_ = value; }

    int Taps() const { return taps_; }
    int Drags() const { return drags_; }
    // The highest level of a vehicle this player has had on its board.
    int HighestVehicleLevel() const { return highestVehicleLevel_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    ENGINE_FIELDS;

private:
    void NewLevel(const game::LevelBehaviour& level);
    void PlayWithoutScreens(game::LevelBehaviour& level);
    bool PlayWithScreens(game::LevelBehaviour& level, game::LevelUIManager& screens);
    bool PlayTurn(game::LevelBehaviour& level, game::LevelUIManager& screens);
    bool TryMerge(const std::vector<game::Entity_Vehicle*>& onBoard);
    bool TrySendToLane(game::LevelBehaviour& level, const std::vector<game::Entity_Vehicle*>& onBoard);
    bool TryPress(const engine::Button* button);
    bool PlayRandomTurn(game::LevelBehaviour& level, const engine::SceneObject* gameScreen);
    float PauseBetweenActions() const;

    void Tap(glm::vec2 at);
    void Drag(glm::vec2 from, glm::vec2 to);
    engine::PointerScript& Pointer();

    static glm::vec2 ScreenOf(const engine::Button& button);
    static bool Pressable(const engine::Button* button);

    // A tutorial step is showing: the level is not over while the player is being taught, and the
    // hint follower has the pointer.
    bool TutorialRuns(const game::LevelBehaviour& level);
    void NoteZombie(game::EnemyCombatBehaviour& zombie);
    const game::EnemyCombatBehaviour* ZombieNearest(const glm::vec3& point) const;

    float elapsed_ = 0.0f;
    float sinceAction_ = 0.0f;
    bool playsThisLevel_ = true;
    bool handsOff_ = false;
    int taps_ = 0;
    int drags_ = 0;
    int highestVehicleLevel_ = 0;
    engine::ObjectHandle level_;
    // Kept between frames so that a turn allocates nothing once the lists have grown.
    std::vector<game::Entity_Vehicle*> onBoard_;
    std::vector<game::GridBox*> lanes_;
    // What the player reads of the current level, found once per level instead of every frame.
    CachedChildren<game::LevelUIManager> screens_;
    CachedChildren<game::TutorialBase> steps_;
    CachedChildren<game::VehicleController> vehicleControllers_;
    CachedChildren<game::TowerScript> bases_;
    CachedChildren<game::PathController> pathControllers_;
    CachedChildren<game::GridBox> gridBoxes_;
    CachedChildren<game::EntityCreateButton> buyButtons_;
    CachedChildren<game::LevelUpSpawnCar_Button> upgradeButtons_;
    // Every zombie of this world that ever set out, in the order of the scene's objects: the ones on
    // a path are among them, so looking for the nearest one walks these instead of the scene.
    std::vector<engine::Ref<game::EnemyCombatBehaviour>> zombies_;
    std::vector<game::EnemyCombatBehaviour*> zombieScratch_;
};

}  // namespace crushlane
