#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "app/AutoPlayerStrategy.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Path;
class PointerScript;
}  // namespace engine

namespace game {
class EnemySpawner;
class Entity;
class Entity_Vehicle;
class EntityCreateButton;
class GridBox;
class LevelBehaviour;
class LevelUIManager;
class LevelUpSpawnCar_Button;
class PathController;
class TutorialBase;
class VehicleController;
class VehicleGridController;
class Vehicle_Combat;
}  // namespace game

namespace crushlane {

class HintFollower;

// Plays the current level as a player would, through the screen only: it taps the play, buy,
// upgrade, next and retry buttons and drags vehicles with the pointer. What it does in play is
// AutoPlayerStrategy's choice from what it sees of the board, the lanes and the coins, blended with
// a careless hand at a lower `skill`. At the start of each level it decides, with `winChance`, whether to set out to win it or to leave it to the zombies (and lose it). A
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
    // A tutorial step that shows this long (game time) without giving way to the next has lost
    // what it waits for: the player plays on as usual, the hints aside.
    float secondsStuckInLesson = 10.0f;
    // Levels without screens only: how long they run.
    float secondsOfPlay = 5.0f;

    // A replay feeds the pointer from its recording, which holds this player's gestures already:
    // the player then decides as before (its draws stay in step) but moves no pointer itself.
    void HandsOff(bool value) { handsOff_ = value; }

    int Taps() const { return taps_; }
    // Actions in play, and how many of them were careless ones (skill below 1).
    int Actions() const { return actions_; }
    int CarelessActions() const { return carelessActions_; }
    int Drags() const { return drags_; }
    // The highest level of a vehicle this player has had on its board.
    int HighestVehicleLevel() const { return highestVehicleLevel_; }

    void OnUpdate() override;
    ENGINE_FIELDS;

private:
    // What the player finds once per level: the screens and buttons, the board, the lanes and the
    // spawner whose zombies it watches.
    struct LevelParts {
        engine::Ref<game::LevelUIManager> screens;
        engine::Ref<game::EntityCreateButton> buy;
        engine::Ref<game::LevelUpSpawnCar_Button> upgrade;
        engine::Ref<game::VehicleController> vehicles;
        engine::Ref<game::VehicleGridController> grid;
        engine::Ref<game::PathController> paths;
        engine::Ref<game::EnemySpawner> spawner;
        // The lanes a vehicle can be dropped on, in the level's order; every cell, lanes included.
        std::vector<engine::Ref<game::GridBox>> lanes;
        // Each lane's path, in the order of lanes.
        std::vector<engine::Ref<engine::Path>> lanePaths;
        std::vector<engine::Ref<game::GridBox>> cells;
        std::vector<engine::Ref<game::TutorialBase>> tutorialSteps;
    };

    void NewLevel(game::LevelBehaviour& level);
    void FindParts(game::LevelBehaviour& level);
    const game::TutorialBase* ShowingStep() const;
    bool FollowsLesson(const game::LevelBehaviour& level);
    void PlayWithoutScreens(game::LevelBehaviour& level);
    bool PlayWithScreens(game::LevelBehaviour& level, game::LevelUIManager& screens);
    bool PlayTurn();
    void PlayRandomTurn();

    // What the player sees, into sight_ (with the vehicles behind its numbers in onBoard_).
    bool Look();
    void LookAtBoard();
    void LookAtZombies();
    void LookAtCoins();
    int LaneOf(const game::GridBox* cell) const;
    int LaneOf(const engine::Path* path) const;
    // The vehicle behind an entry of the board's list, and its combat part, found once per entity.
    struct SeenVehicle {
        engine::ObjectHandle entity;
        engine::Ref<game::Entity_Vehicle> vehicle;
        engine::Ref<game::Vehicle_Combat> combat;
    };
    const SeenVehicle& SeenAt(std::size_t index, const engine::Ref<game::Entity>& entity);

    bool Carry(const Decision& decision);
    bool SendToLane(const game::Entity_Vehicle& vehicle, const game::GridBox& lane);
    bool DragOnto(const game::Entity_Vehicle& vehicle, const game::GridBox& cell);
    bool TryPress(const engine::Button* button);
    float PauseBetweenActions() const;

    void Tap(glm::vec2 at);
    void Drag(glm::vec2 from, glm::vec2 to);
    engine::PointerScript& Pointer();

    static glm::vec2 ScreenOf(const engine::Button& button);
    static bool Pressable(const engine::Button* button);

    float elapsed_ = 0.0f;
    float sinceAction_ = 0.0f;
    bool playsThisLevel_ = true;
    // Whether the coming action has been drawn careless or not (skill below 1).
    bool turnDrawn_ = false;
    bool careless_ = false;
    bool handsOff_ = false;
    int taps_ = 0;
    int drags_ = 0;
    int actions_ = 0;
    int carelessActions_ = 0;
    int highestVehicleLevel_ = 0;
    // The world's scripted pointer, found on first use (a world keeps its systems while it lasts).
    engine::PointerScript* pointer_ = nullptr;
    engine::ObjectHandle level_;
    LevelParts parts_;
    engine::Ref<HintFollower> hints_;
    // The level's number as stored, read once per level (-1: not yet).
    int storedLevel_ = -1;
    std::vector<SeenVehicle> seenVehicles_;
    // The tutorial step showing, and for how long.
    engine::Ref<game::TutorialBase> lesson_;
    float lessonShownFor_ = 0.0f;
    AutoPlayerStrategy strategy_;
    // Kept between frames so that a turn allocates nothing once the lists have grown.
    Sight sight_;
    std::vector<game::Entity_Vehicle*> onBoard_;
};

}  // namespace crushlane
