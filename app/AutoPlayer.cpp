#include "app/AutoPlayer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/random/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/PointerScript.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIElement.h"
#include "game/board/GridBox.h"
#include "game/board/VehicleController.h"
#include "game/economy/EntityCreateButton.h"
#include "game/economy/LevelUpSpawnCar_Button.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/enemies/EnemyMovement.h"
#include "game/level/LevelGameController.h"
#include "game/level/LevelUIManager.h"
#include "game/level/TowerScript.h"
#include "game/tutorial/TutorialBase.h"
#include "game/vehicles/Entity_Vehicle.h"
#include "game/vehicles/PathController.h"

namespace crushlane {

ENGINE_REGISTER_TYPE(AutoPlayer);

namespace {

constexpr const char* LaneTag = "CombatLine";
constexpr const char* OnLaneTag = "Vehicle";
constexpr int TopVehicleLevel = 5;
// How far up a lane, from its entry cell, a vehicle is dropped.
constexpr float DropAlongLane = 6.0f;
constexpr int DragMoveFrames = 6;

std::optional<glm::vec2> WorldToScreen(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return glm::vec2(screen.x, screen.y);
}

}  // namespace

engine::PointerScript& AutoPlayer::Pointer() { return engine::PointerScript::Of(world()); }

void AutoPlayer::OnEnable() {
    // Room for a board and a crowd, so that a turn allocates nothing once play runs.
    onBoard_.reserve(64);
    lanes_.reserve(64);
    zombies_.reserve(256);
    // The zombies already out, then each one as it sets out.
    zombieScratch_.clear();
    world().scene().FindAll(zombieScratch_);
    for (game::EnemyCombatBehaviour* zombie : zombieScratch_) NoteZombie(*zombie);
    game::EnemyCombatBehaviour::Spawned.Add(*this, &AutoPlayer::NoteZombie);
}

void AutoPlayer::OnDisable() { game::EnemyCombatBehaviour::Spawned.Remove(*this, &AutoPlayer::NoteZombie); }

void AutoPlayer::NoteZombie(game::EnemyCombatBehaviour& zombie) {
    if (&zombie.world() != &world() || !zombie.sceneObject().scene().IsLive()) return;
    // Kept in the order of the scene's objects (the order of their making), so that of two
    // zombies equally near the base the same one is chosen as a walk over the scene would.
    const int id = zombie.sceneObject().GetInstanceID();
    const auto before = [](const engine::Ref<game::EnemyCombatBehaviour>& entry, int instance) {
        return entry->sceneObject().GetInstanceID() < instance;
    };
    std::erase_if(zombies_, [](const engine::Ref<game::EnemyCombatBehaviour>& entry) { return !entry; });
    const auto at = std::lower_bound(zombies_.begin(), zombies_.end(), id, before);
    if (at != zombies_.end() && at->Get() == &zombie) return;
    zombies_.insert(at, engine::Ref<game::EnemyCombatBehaviour>(zombie));
}

bool AutoPlayer::TutorialRuns(const game::LevelBehaviour& level) {
    for (const engine::Ref<game::TutorialBase>& step : steps_.Under(&level.sceneObject())) {
        if (const game::TutorialBase* shown = step.Get(); shown && shown->isActiveAndEnabled()) return true;
    }
    return false;
}

void AutoPlayer::OnUpdate() {
    auto* controller = game::LevelGameController::Instance();
    game::LevelBehaviour* level = controller ? controller->CurrentLevel() : nullptr;
    if (!level) return;
    if (level->Handle() != level_) NewLevel(*level);
    const bool taught = level->levelState == game::LevelState::Game && TutorialRuns(*level);
    if (!taught) elapsed_ += engine::Time::deltaTime();
    sinceAction_ += engine::Time::deltaTime();
    game::LevelUIManager* screens = screens_.First(&level->sceneObject());
    if (!screens) {
        PlayWithoutScreens(*level);
        return;
    }
    if (taught || !Pointer().IsDone() || sinceAction_ < PauseBetweenActions()) return;
    if (PlayWithScreens(*level, *screens)) sinceAction_ = 0.0f;
}

float AutoPlayer::PauseBetweenActions() const {
    return secondsBetweenActions + (1.0f - std::clamp(skill, 0.0f, 1.0f)) * slowestExtraSeconds;
}

void AutoPlayer::NewLevel(const game::LevelBehaviour& level) {
    level_ = level.Handle();
    // The player's first look at the level: what it reads during play is found now.
    const engine::SceneObject* root = &level.sceneObject();
    screens_.Under(root);
    steps_.Under(root);
    vehicleControllers_.Under(root);
    bases_.Under(root);
    pathControllers_.Under(root);
    gridBoxes_.Under(root);
    if (const game::LevelUIManager* screens = screens_.First(root)) {
        buyButtons_.Under(screens->GameScreen.Get());
        upgradeButtons_.Under(screens->GameScreen.Get());
    }
    elapsed_ = 0.0f;
    playsThisLevel_ = engine::Random::value() < winChance;
}

void AutoPlayer::PlayWithoutScreens(game::LevelBehaviour& level) {
    if (level.levelState == game::LevelState::Start && elapsed_ >= secondsBeforePlay) {
        level.levelState = game::LevelState::Game;
        level.StartGame();
    } else if (level.levelState == game::LevelState::Game && elapsed_ >= secondsBeforePlay + secondsOfPlay) {
        level.levelState = game::LevelState::Finish;
        level.FinishGame(playsThisLevel_);
    }
}

bool AutoPlayer::PlayWithScreens(game::LevelBehaviour& level, game::LevelUIManager& screens) {
    switch (level.levelState) {
        case game::LevelState::Start: {
            const engine::SceneObject* start = screens.StartScreen.Get();
            if (elapsed_ < secondsBeforePlay || !start || !start->activeInHierarchy()) return false;
            return TryPress(start->GetComponentInChildren<engine::Button>());
        }
        case game::LevelState::Game:
            return playsThisLevel_ && PlayTurn(level, screens);
        case game::LevelState::Finish: {
            for (const engine::SceneObject* end : {screens._nextButton.Get(), screens._retryButton.Get()}) {
                if (end && end->activeInHierarchy() && TryPress(end->GetComponent<engine::Button>())) return true;
            }
            return false;
        }
    }
    return false;
}

// One action: merge two equal vehicles, else send one at the zombie nearest the base, else buy,
// else upgrade when the coins allow it and one more vehicle.
bool AutoPlayer::PlayTurn(game::LevelBehaviour& level, game::LevelUIManager& screens) {
    game::VehicleController* vehicles = vehicleControllers_.FirstActive(&level.sceneObject());
    if (!vehicles) return false;
    onBoard_.clear();
    for (const auto& entity : vehicles->entityList) {
        auto* vehicle = dynamic_cast<game::Entity_Vehicle*>(entity.Get());
        if (vehicle && vehicle->sceneObject().activeInHierarchy() && !vehicle->CompareTag(OnLaneTag) &&
            vehicle->currentGridBox && !vehicle->currentGridBox->CompareTag(LaneTag)) {
            onBoard_.push_back(vehicle);
            highestVehicleLevel_ = std::max(highestVehicleLevel_, vehicle->Level());
        }
    }
    // At full skill no draw is made, so the strategy's runs stay as they were.
    if (skill < 1.0f && engine::Random::value() >= skill) return PlayRandomTurn(level, screens.GameScreen.Get());
    if (TryMerge(onBoard_) || TrySendToLane(level, onBoard_)) return true;
    const engine::SceneObject* gameScreen = screens.GameScreen.Get();
    if (!gameScreen) return false;
    const auto* buy = buyButtons_.FirstActive(gameScreen);
    const auto* upgrade = upgradeButtons_.FirstActive(gameScreen);
    if (upgrade && buy && upgrade->GetCurrentPrice() >= 0 && buy->_currencyContainer &&
        buy->_currencyContainer->TotalCoin() >= upgrade->GetCurrentPrice() + 2 * std::max(0, buy->GetCurrentPrice()) &&
        TryPress(upgrade->_button.Get())) {
        return true;
    }
    return buy && TryPress(buy->_button.Get());
}

// A careless hand: one of buy, upgrade, a drag of a board vehicle onto a random other vehicle or
// lane, or nothing at all, with even chances.
bool AutoPlayer::PlayRandomTurn(game::LevelBehaviour& level, const engine::SceneObject* gameScreen) {
    const int choice = engine::Random::Range(0, 4);
    if (choice == 0 || choice == 1) {
        if (!gameScreen) return false;
        if (choice == 0) {
            const auto* buy = buyButtons_.FirstActive(gameScreen);
            return buy && TryPress(buy->_button.Get());
        }
        const auto* upgrade = upgradeButtons_.FirstActive(gameScreen);
        return upgrade && TryPress(upgrade->_button.Get());
    }
    if (choice == 3 || onBoard_.empty()) return true;  // a moment spent looking
    game::Entity_Vehicle* vehicle = onBoard_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(onBoard_.size())))];
    const auto from = WorldToScreen(vehicle->transform().position());
    lanes_.clear();
    gridBoxes_.Active(&level.sceneObject(), lanes_);
    if (!from || lanes_.empty()) return false;
    const game::GridBox* target = lanes_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(lanes_.size())))];
    const glm::vec3 along = target->CompareTag(LaneTag) ? glm::vec3(0.0f, 0.0f, DropAlongLane) : glm::vec3(0.0f);
    const auto to = WorldToScreen(target->transform().position() + along);
    if (!to) return false;
    Drag(*from, *to);
    return true;
}

bool AutoPlayer::TryMerge(const std::vector<game::Entity_Vehicle*>& onBoard) {
    for (std::size_t i = 0; i < onBoard.size(); ++i) {
        for (std::size_t j = i + 1; j < onBoard.size(); ++j) {
            if (onBoard[i]->type != onBoard[j]->type || onBoard[i]->Level() >= TopVehicleLevel) continue;
            const auto from = WorldToScreen(onBoard[i]->transform().position());
            const auto to = WorldToScreen(onBoard[j]->transform().position());
            if (!from || !to) return false;
            Drag(*from, *to);
            return true;
        }
    }
    return false;
}

bool AutoPlayer::TrySendToLane(game::LevelBehaviour& level, const std::vector<game::Entity_Vehicle*>& onBoard) {
    if (onBoard.empty()) return false;
    const game::TowerScript* base = bases_.FirstActive(&level.sceneObject());
    const game::PathController* paths = pathControllers_.FirstActive(&level.sceneObject());
    if (!base || !paths) return false;
    const game::EnemyCombatBehaviour* nearest = ZombieNearest(base->transform().position());
    if (!nearest) return false;
    lanes_.clear();
    gridBoxes_.Active(&level.sceneObject(), lanes_);
    const game::GridBox* lane = nullptr;
    for (const game::GridBox* candidate : lanes_) {
        if (candidate->CompareTag(LaneTag) && paths->GetPath(candidate) == nearest->_movement->m_Path.Get()) {
            lane = candidate;
        }
    }
    if (!lane) return false;
    // The weakest vehicle that kills the zombie outright, else the strongest there is.
    const int needed = static_cast<int>(nearest->type);
    game::Entity_Vehicle* chosen = nullptr;
    for (game::Entity_Vehicle* vehicle : onBoard) {
        const bool strongEnough = vehicle->Level() >= needed;
        if (!chosen) {
            chosen = vehicle;
        } else if (strongEnough && (chosen->Level() < needed || vehicle->Level() < chosen->Level())) {
            chosen = vehicle;
        } else if (!strongEnough && chosen->Level() < needed && vehicle->Level() > chosen->Level()) {
            chosen = vehicle;
        }
    }
    const auto from = WorldToScreen(chosen->transform().position());
    const auto to = WorldToScreen(lane->transform().position() + glm::vec3(0.0f, 0.0f, DropAlongLane));
    if (!from || !to) return false;
    Drag(*from, *to);
    return true;
}

// The zombie walking a path nearest to `point`; of equal ones the first in the scene.
const game::EnemyCombatBehaviour* AutoPlayer::ZombieNearest(const glm::vec3& point) const {
    const game::EnemyCombatBehaviour* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const engine::Ref<game::EnemyCombatBehaviour>& entry : zombies_) {
        const game::EnemyCombatBehaviour* zombie = entry.Get();
        if (!zombie || !zombie->sceneObject().activeInHierarchy()) continue;
        if (!zombie->isAlive || !zombie->_movement || !zombie->_movement->OnPath()) continue;
        const float distance = glm::distance(zombie->transform().position(), point);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = zombie;
        }
    }
    return nearest;
}

bool AutoPlayer::Pressable(const engine::Button* button) {
    return button && button->isActiveAndEnabled() && button->interactable();
}

bool AutoPlayer::TryPress(const engine::Button* button) {
    if (!Pressable(button)) return false;
    Tap(ScreenOf(*button));
    return true;
}

glm::vec2 AutoPlayer::ScreenOf(const engine::Button& button) {
    const auto* rect = button.sceneObject().GetComponent<engine::UIElement>();
    if (!rect) return glm::vec2(button.transform().position());
    const auto corners = rect->GetWorldCorners();
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
}

// Gestures are queued from inside a frame: a frame's pause first keeps the press apart from the
// first move (the script hands out at the end of each frame what the next frame is to see).
void AutoPlayer::Tap(glm::vec2 at) {
    if (!handsOff_) Pointer().Wait(1).Tap(at);
    ++taps_;
}

void AutoPlayer::Drag(glm::vec2 from, glm::vec2 to) {
    if (!handsOff_) Pointer().Wait(1).Drag(from, to, DragMoveFrames);
    ++drags_;
}

ENGINE_DESCRIBE(AutoPlayer, self, fields) {
    fields("secondsBeforePlay", self.secondsBeforePlay)("secondsBetweenActions", self.secondsBetweenActions)(
        "winChance", self.winChance)("secondsOfPlay", self.secondsOfPlay)("skill", self.skill)(
        "slowestExtraSeconds", self.slowestExtraSeconds);
}

}  // namespace crushlane
