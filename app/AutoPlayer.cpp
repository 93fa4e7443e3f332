#include "app/AutoPlayer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeOf.h"
#include "engine/path/Path.h"
#include "engine/path/PathCart.h"
#include "engine/random/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/PointerScript.h"
#include "engine/settings/StoredSettings.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIElement.h"
#include "game/board/GridBox.h"
#include "game/board/VehicleController.h"
#include "game/board/VehicleGridController.h"
#include "game/economy/CurrencyContainer.h"
#include "game/economy/EntityCreateButton.h"
#include "game/economy/LevelUpSpawnCar_Button.h"
#include "game/economy/PriceListModel.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/enemies/EnemyMovement.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelGameController.h"
#include "game/level/LevelUIManager.h"
#include "game/tutorial/TutorialBase.h"
#include "game/vehicles/Entity_Vehicle.h"
#include "game/vehicles/PathController.h"
#include "game/vehicles/Vehicle_Combat.h"
#include "game/vehicles/Vehicle_MovementOnLine.h"

namespace crushlane {

ENGINE_REGISTER_TYPE(AutoPlayer);

namespace {

constexpr const char* LaneTag = "CombatLine";
constexpr const char* OnLaneTag = "Vehicle";
// How far up a lane, from its entry cell, a vehicle is dropped.
constexpr float DropAlongLane = 6.0f;
constexpr int DragMoveFrames = 6;

std::optional<glm::vec2> WorldToScreen(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return glm::vec2(screen.x, screen.y);
}

template <class T>
T* InLevel(const game::LevelBehaviour& level) {
    return level.sceneObject().GetComponentInChildren<T>();
}

// A tutorial step is showing: the level is not over while the player is being taught, and the
// hint follower has the pointer.
bool TutorialRuns(const game::LevelBehaviour& level) {
    // Kept between frames so that the look costs no allocation.
    static std::vector<game::TutorialBase*> steps;
    steps.clear();
    level.sceneObject().GetComponentsInChildren(steps);
    for (const game::TutorialBase* step : steps) {
        if (step->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

engine::PointerScript& AutoPlayer::Pointer() { return engine::PointerScript::Of(world()); }

void AutoPlayer::OnUpdate() {
    auto* controller = game::LevelGameController::Instance();
    game::LevelBehaviour* level = controller ? controller->CurrentLevel() : nullptr;
    if (!level) return;
    if (level->Handle() != level_) NewLevel(*level);
    const bool taught = level->levelState == game::LevelState::Game && TutorialRuns(*level);
    if (!taught) elapsed_ += engine::Time::deltaTime();
    sinceAction_ += engine::Time::deltaTime();
    game::LevelUIManager* screens = level->sceneObject().GetComponentInChildren<game::LevelUIManager>(true);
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

// One action: the strategy's choice, or at a lower skill now and then a careless one.
bool AutoPlayer::PlayTurn(game::LevelBehaviour& level, game::LevelUIManager& screens) {
    const Shop shop = ShopOf(screens);
    if (!Look(level, screens, shop)) return false;
    // At full skill no draw is made, so the strategy's runs depend on the seed only through the game.
    if (skill < 1.0f && engine::Random::value() >= skill) return PlayRandomTurn(level, shop);
    return Carry(strategy_.Decide(sight_), shop);
}

AutoPlayer::Shop AutoPlayer::ShopOf(const game::LevelUIManager& screens) {
    Shop shop;
    if (const engine::SceneObject* gameScreen = screens.GameScreen.Get()) {
        shop.buy = gameScreen->GetComponentInChildren<game::EntityCreateButton>();
        shop.upgrade = gameScreen->GetComponentInChildren<game::LevelUpSpawnCar_Button>();
    }
    return shop;
}

bool AutoPlayer::Look(game::LevelBehaviour& level, const game::LevelUIManager& screens, const Shop& shop) {
    sight_.Clear();
    if (!InLevel<game::VehicleController>(level)) return false;
    LookAtLanes(level);
    LookAtBoard(level);
    LookAtZombies(level);
    LookAtCoins(screens, shop);
    return true;
}

// The lanes a vehicle can be dropped on, in the level's order.
void AutoPlayer::LookAtLanes(game::LevelBehaviour& level) {
    cells_.clear();
    level.sceneObject().GetComponentsInChildren(cells_);
    lanes_.clear();
    for (game::GridBox* cell : cells_) {
        if (cell->CompareTag(LaneTag)) lanes_.push_back(cell);
    }
    sight_.lanes = static_cast<int>(lanes_.size());
}

int AutoPlayer::LaneOf(const game::GridBox* cell) const {
    const auto found = std::find(lanes_.begin(), lanes_.end(), cell);
    return found == lanes_.end() ? -1 : static_cast<int>(found - lanes_.begin());
}

// The vehicles on board cells, the vehicles driving up the lanes, and the free cells.
void AutoPlayer::LookAtBoard(game::LevelBehaviour& level) {
    onBoard_.clear();
    const game::VehicleController* vehicles = InLevel<game::VehicleController>(level);
    for (const auto& entity : vehicles->entityList) {
        auto* vehicle = dynamic_cast<game::Entity_Vehicle*>(entity.Get());
        if (!vehicle || !vehicle->sceneObject().activeInHierarchy() || !vehicle->currentGridBox) continue;
        if (!vehicle->CompareTag(OnLaneTag)) {
            if (vehicle->currentGridBox->CompareTag(LaneTag)) continue;  // dropped this frame
            onBoard_.push_back(vehicle);
            sight_.boardVehicles.push_back(vehicle->Level());
            highestVehicleLevel_ = std::max(highestVehicleLevel_, vehicle->Level());
            continue;
        }
        const int lane = LaneOf(vehicle->currentGridBox.Get());
        const auto* combat = vehicle->sceneObject().GetComponent<game::Vehicle_Combat>();
        const game::Vehicle_MovementOnLine* run = vehicle->_lineMovement.Get();
        const engine::PathCart* cart = run ? run->_cart.Get() : nullptr;
        const engine::Path* path = cart ? cart->path.Get() : nullptr;
        if (lane < 0 || !combat || !path) continue;
        sight_.laneVehicles.push_back({lane, vehicle->Level(), combat->_healt, path->Length() - cart->position});
    }
    if (const auto* grid = InLevel<game::VehicleGridController>(level)) {
        for (const auto& row : grid->grids) {
            for (const auto& cell : row.columns) sight_.freeCells += grid->IsGridAvailable(cell.Get()) ? 1 : 0;
        }
    }
}

// Every living zombie on a lane's path, walking or still stepping onto it at the far end.
void AutoPlayer::LookAtZombies(const game::LevelBehaviour& level) {
    const game::PathController* paths = InLevel<game::PathController>(level);
    if (!paths) return;
    zombies_.clear();
    world().scene().FindAll(zombies_);
    for (const game::EnemyCombatBehaviour* zombie : zombies_) {
        const game::EnemyMovement* walk = zombie->_movement.Get();
        const engine::Path* path = walk ? walk->m_Path.Get() : nullptr;
        if (!zombie->isAlive || !path) continue;
        int lane = -1;
        for (std::size_t i = 0; i < lanes_.size() && lane < 0; ++i) {
            if (paths->GetPath(lanes_[i]) == path) lane = static_cast<int>(i);
        }
        if (lane < 0) continue;
        const float along = walk->OnPath() ? walk->m_Position : path->FromNativeUnits(walk->PosOnPath(), engine::PathUnits::Distance);
        const float speed = walk->OnPath() ? walk->m_Speed : walk->_speed;
        sight_.zombies.push_back({lane, static_cast<int>(zombie->type), zombie->_healt, path->Length() - along, speed});
    }
}

// The coins and what the buttons sell for. A button that cannot be pressed although the coins are
// there sells nothing now; the upgrade is considered from the level whose start shows the upgrade
// screen on.
void AutoPlayer::LookAtCoins(const game::LevelUIManager& screens, const Shop& shop) {
    if (!shop.buy || !shop.buy->_currencyContainer) return;
    sight_.coins = shop.buy->_currencyContainer->TotalCoin();
    const auto sells = [&](const game::ButtonPriceUpdater& button) {
        const int price = button.GetCurrentPrice();
        return price >= 0 && (sight_.coins < price || Pressable(button._button.Get())) ? price : -1;
    };
    sight_.buyPrice = sells(*shop.buy);
    const int level = engine::StoredSettings::GetInt(game::LevelAdjustor::LevelKey, 1);
    if (!shop.upgrade || level < screens._minUpgradeLevel) return;
    sight_.upgradePrice = sells(*shop.upgrade);
    const game::PriceListModel* prices = shop.buy->_priceList.Get();
    const int nextStep = shop.buy->_startLevel + 1;
    if (prices && nextStep <= prices->GetMaxLevel()) sight_.buyPriceAfterUpgrade = prices->GetPrice(nextStep);
}

bool AutoPlayer::Carry(const Decision& decision, const Shop& shop) {
    const auto vehicle = [&](int index) -> const game::Entity_Vehicle* {
        return index >= 0 && index < static_cast<int>(onBoard_.size()) ? onBoard_[static_cast<std::size_t>(index)] : nullptr;
    };
    switch (decision.kind) {
        case Decision::Kind::Send: {
            const game::Entity_Vehicle* sent = vehicle(decision.vehicle);
            const bool known = decision.lane >= 0 && decision.lane < static_cast<int>(lanes_.size());
            return sent && known && SendToLane(*sent, *lanes_[static_cast<std::size_t>(decision.lane)]);
        }
        case Decision::Kind::Merge: {
            const game::Entity_Vehicle* dragged = vehicle(decision.vehicle);
            const game::Entity_Vehicle* onto = vehicle(decision.onto);
            return dragged && onto && DragOnto(*dragged, *onto);
        }
        case Decision::Kind::Buy:
            return shop.buy && TryPress(shop.buy->_button.Get());
        case Decision::Kind::Upgrade:
            return shop.upgrade && TryPress(shop.upgrade->_button.Get());
        case Decision::Kind::Wait:
            return false;
    }
    return false;
}

// A careless hand: one of buy, upgrade, a drag of a board vehicle onto a random cell or lane, or
// nothing at all, with even chances.
bool AutoPlayer::PlayRandomTurn(game::LevelBehaviour& level, const Shop& shop) {
    const int choice = engine::Random::Range(0, 4);
    if (choice == 0) return shop.buy && TryPress(shop.buy->_button.Get());
    if (choice == 1) return shop.upgrade && TryPress(shop.upgrade->_button.Get());
    if (choice == 3 || onBoard_.empty()) return true;  // a moment spent looking
    const game::Entity_Vehicle* vehicle = onBoard_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(onBoard_.size())))];
    cells_.clear();
    level.sceneObject().GetComponentsInChildren(cells_);
    if (cells_.empty()) return false;
    const game::GridBox* target = cells_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(cells_.size())))];
    if (target->CompareTag(LaneTag)) return SendToLane(*vehicle, *target);
    const auto from = WorldToScreen(vehicle->transform().position());
    const auto to = WorldToScreen(target->transform().position());
    if (!from || !to) return false;
    Drag(*from, *to);
    return true;
}

bool AutoPlayer::SendToLane(const game::Entity_Vehicle& vehicle, const game::GridBox& lane) {
    const auto from = WorldToScreen(vehicle.transform().position());
    const auto to = WorldToScreen(lane.transform().position() + glm::vec3(0.0f, 0.0f, DropAlongLane));
    if (!from || !to) return false;
    Drag(*from, *to);
    return true;
}

bool AutoPlayer::DragOnto(const game::Entity_Vehicle& vehicle, const game::Entity_Vehicle& onto) {
    const auto from = WorldToScreen(vehicle.transform().position());
    const auto to = WorldToScreen(onto.transform().position());
    if (!from || !to) return false;
    Drag(*from, *to);
    return true;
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
