#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "app/AutoPlayerStrategy.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class PointerScript;
}  // namespace engine

namespace game {
class EnemyCombatBehaviour;
class Entity_Vehicle;
class EntityCreateButton;
class GridBox;
class LevelBehaviour;
class LevelUpSpawnCar_Button;
class LevelUIManager;
class VehicleController;
}  // namespace game

namespace crushlane {

// Plays the current level as a player would, through the screen only: it taps the play, buy,
// upgrade, next and retry buttons and drags vehicles with the pointer. What it does in play is
// AutoPlayerStrategy's choice from what it sees of the board, the lanes and the coins. At the start of each level it decides,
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

    void OnUpdate() override;
    ENGINE_FIELDS;

private:
    // The game screen's two priced buttons.
    struct Shop {
        const game::EntityCreateButton* buy = nullptr;
        const game::LevelUpSpawnCar_Button* upgrade = nullptr;
    };

    void NewLevel(const game::LevelBehaviour& level);
    void PlayWithoutScreens(game::LevelBehaviour& level);
    bool PlayWithScreens(game::LevelBehaviour& level, game::LevelUIManager& screens);
    bool PlayTurn(game::LevelBehaviour& level, game::LevelUIManager& screens);
    bool PlayRandomTurn(game::LevelBehaviour& level, const Shop& shop);

    // What the player sees, into sight_ (with the objects behind its numbers in onBoard_, lanes_).
    bool Look(game::LevelBehaviour& level, const game::LevelUIManager& screens, const Shop& shop);
    void LookAtBoard(game::LevelBehaviour& level);
    void LookAtLanes(game::LevelBehaviour& level);
    void LookAtZombies(const game::LevelBehaviour& level);
    void LookAtCoins(const game::LevelUIManager& screens, const Shop& shop);
    int LaneOf(const game::GridBox* cell) const;

    bool Carry(const Decision& decision, const Shop& shop);
    bool SendToLane(const game::Entity_Vehicle& vehicle, const game::GridBox& lane);
    bool DragOnto(const game::Entity_Vehicle& vehicle, const game::Entity_Vehicle& onto);
    bool TryPress(const engine::Button* button);
    float PauseBetweenActions() const;

    void Tap(glm::vec2 at);
    void Drag(glm::vec2 from, glm::vec2 to);
    engine::PointerScript& Pointer();

    static Shop ShopOf(const game::LevelUIManager& screens);
    static glm::vec2 ScreenOf(const engine::Button& button);
    static bool Pressable(const engine::Button* button);

    float elapsed_ = 0.0f;
    float sinceAction_ = 0.0f;
    bool playsThisLevel_ = true;
    bool handsOff_ = false;
    int taps_ = 0;
    int drags_ = 0;
    int highestVehicleLevel_ = 0;
    engine::ObjectHandle level_;
    AutoPlayerStrategy strategy_;
    // Kept between frames so that a turn allocates nothing once the lists have grown.
    Sight sight_;
    std::vector<game::Entity_Vehicle*> onBoard_;
    std::vector<game::GridBox*> lanes_;
    std::vector<game::GridBox*> cells_;
    std::vector<game::EnemyCombatBehaviour*> zombies_;
};

}  // namespace crushlane
