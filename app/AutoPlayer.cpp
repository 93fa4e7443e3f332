#include "app/AutoPlayer.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "app/HintFollower.h"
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
#include "game/enemies/EnemySpawner.h"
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

constexpr std::string_view LaneTag = "CombatLine";
constexpr std::string_view OnLaneTag = "Vehicle";
// How far up a lane, from the base's end of its path, a vehicle is dropped.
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

template <class T>
std::size_t Pick(const std::vector<T>& items) {
    return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())));
}

}  // namespace

engine::PointerScript& AutoPlayer::Pointer() {
    if (!pointer_) pointer_ = &engine::PointerScript::Of(world());
    return *pointer_;
}

void AutoPlayer::OnUpdate() {
    auto* controller = game::LevelGameController::Instance();
    game::LevelBehaviour* level = controller ? controller->CurrentLevel() : nullptr;
    if (!level) return;
    if (level->Handle() != level_) NewLevel(*level);
    const bool taught = FollowsLesson(*level);
    if (!taught) elapsed_ += engine::Time::deltaTime();
    sinceAction_ += engine::Time::deltaTime();
    game::LevelUIManager* screens = parts_.screens.Get();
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

void AutoPlayer::NewLevel(game::LevelBehaviour& level) {
    level_ = level.Handle();
    elapsed_ = 0.0f;
    playsThisLevel_ = engine::Random::value() < winChance;
    turnDrawn_ = false;
    storedLevel_ = -1;
    hints_ = sceneObject().GetComponent<HintFollower>();
    FindParts(level);
}

// A level's parts stay what they are while it is played: they are found once.
void AutoPlayer::FindParts(game::LevelBehaviour& level) {
    parts_ = LevelParts{};
    game::LevelUIManager* screens = level.sceneObject().GetComponentInChildren<game::LevelUIManager>(true);
    parts_.screens = screens;
    if (const engine::SceneObject* gameScreen = screens ? screens->GameScreen.Get() : nullptr) {
        parts_.buy = gameScreen->GetComponentInChildren<game::EntityCreateButton>(true);
        parts_.upgrade = gameScreen->GetComponentInChildren<game::LevelUpSpawnCar_Button>(true);
    }
    parts_.vehicles = InLevel<game::VehicleController>(level);
    parts_.grid = InLevel<game::VehicleGridController>(level);
    parts_.paths = InLevel<game::PathController>(level);
    parts_.spawner = InLevel<game::EnemySpawner>(level);
    std::vector<game::GridBox*> cells;
    level.sceneObject().GetComponentsInChildren(cells);
    for (game::GridBox* cell : cells) {
        parts_.cells.emplace_back(cell);
        if (!cell->CompareTag(LaneTag)) continue;
        parts_.lanes.emplace_back(cell);
        parts_.lanePaths.emplace_back(parts_.paths ? parts_.paths->GetPath(cell) : nullptr);
    }
    // As much room as the board's list keeps, so that looking never allocates in play.
    if (parts_.vehicles) seenVehicles_.reserve(parts_.vehicles->entityList.capacity());
    std::vector<game::TutorialBase*> steps;
    level.sceneObject().GetComponentsInChildren(steps, true);
    for (game::TutorialBase* step : steps) parts_.tutorialSteps.emplace_back(step);
    // Room for the most the level can show at once: every vehicle its board lists, every zombie of
    // its waves (the spawner's list has room for all of them).
    const game::VehicleController* vehicles = parts_.vehicles.Get();
    const std::size_t vehicleRoom = std::max(parts_.cells.size(), vehicles ? vehicles->entityList.capacity() : 0);
    const game::EnemySpawner* spawner = parts_.spawner.Get();
    const std::size_t zombieRoom = spawner ? spawner->_enemies.capacity() : 0;
    onBoard_.reserve(vehicleRoom);
    sight_.Reserve(vehicleRoom, zombieRoom);
    strategy_.Reserve(vehicleRoom, zombieRoom);
}

const game::TutorialBase* AutoPlayer::ShowingStep() const {
    for (const auto& step : parts_.tutorialSteps) {
        if (step && step->isActiveAndEnabled()) return step.Get();
    }
    return nullptr;
}

// While a tutorial step shows, the hint follower has the pointer and the player waits: the level
// is not over while the player is being taught. A step that shows for too long without giving way
// waits for something that has left play; then the player plays on and the hints are put aside
// until another step shows (not in the middle of a hint's drag, which holds the pointer down).
bool AutoPlayer::FollowsLesson(const game::LevelBehaviour& level) {
    const game::TutorialBase* step = level.levelState == game::LevelState::Game ? ShowingStep() : nullptr;
    HintFollower* hints = hints_.Get();
    if (step != lesson_.Get()) {
        lesson_ = step;
        lessonShownFor_ = 0.0f;
        if (hints) hints->enabled(true);
    }
    if (!step) return false;
    lessonShownFor_ += engine::Time::deltaTime();
    if (lessonShownFor_ < secondsStuckInLesson) return true;
    if (hints && hints->enabled()) {
        if (hints->Holding()) return true;
        hints->enabled(false);
    }
    return false;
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
            return playsThisLevel_ && PlayTurn();
        case game::LevelState::Finish: {
            for (const engine::SceneObject* end : {screens._nextButton.Get(), screens._retryButton.Get()}) {
                if (end && end->activeInHierarchy() && TryPress(end->GetComponent<engine::Button>())) return true;
            }
            return false;
        }
    }
    return false;
}

// One action: the strategy's choice, or at a lower skill now and then a careless one. Whether the
// next action is careless is drawn once per action, when the hand is free again: while the strategy
// waits for something to do, the player keeps watching rather than drawing again each frame.
bool AutoPlayer::PlayTurn() {
    if (!Look()) return false;
    if (!turnDrawn_) {
        // At full skill no draw is made, so the strategy's runs depend on the seed only through the game.
        careless_ = skill < 1.0f && engine::Random::value() >= skill;
        turnDrawn_ = true;
    }
    if (careless_) {
        // A careless turn is spent whatever it did, even a press on a greyed-out button.
        PlayRandomTurn();
        ++carelessActions_;
    } else if (!Carry(strategy_.Decide(sight_))) {
        return false;
    }
    ++actions_;
    turnDrawn_ = false;
    return true;
}

bool AutoPlayer::Look() {
    sight_.Clear();
    onBoard_.clear();
    if (!parts_.vehicles) return false;
    sight_.lanes = static_cast<int>(parts_.lanes.size());
    LookAtBoard();
    LookAtZombies();
    LookAtCoins();
    return true;
}

int AutoPlayer::LaneOf(const game::GridBox* cell) const {
    for (std::size_t i = 0; i < parts_.lanes.size(); ++i) {
        if (parts_.lanes[i] == cell) return static_cast<int>(i);
    }
    return -1;
}

int AutoPlayer::LaneOf(const engine::Path* path) const {
    for (std::size_t i = 0; i < parts_.lanePaths.size(); ++i) {
        if (parts_.lanePaths[i] == path) return static_cast<int>(i);
    }
    return -1;
}

// The board's list holds pooled entities that come back again and again: what kind of vehicle an
// entry is, and its combat part, are looked up when the entry is a new one.
const AutoPlayer::SeenVehicle& AutoPlayer::SeenAt(std::size_t index, const engine::Ref<game::Entity>& entity) {
    if (index >= seenVehicles_.size()) seenVehicles_.resize(index + 1);
    SeenVehicle& seen = seenVehicles_[index];
    if (seen.entity == entity.Handle()) return seen;
    // Entries move up the list when one before them leaves it: look for the entity elsewhere first.
    const auto moved = std::find_if(seenVehicles_.begin(), seenVehicles_.end(),
                                    [&](const SeenVehicle& other) { return other.entity == entity.Handle(); });
    if (moved != seenVehicles_.end()) {
        seen = *moved;
    } else {
        auto* vehicle = dynamic_cast<game::Entity_Vehicle*>(entity.Get());
        seen.entity = entity.Handle();
        seen.vehicle = vehicle;
        seen.combat = vehicle ? vehicle->sceneObject().GetComponent<game::Vehicle_Combat>() : nullptr;
    }
    return seen;
}

// The vehicles on board cells, the vehicles driving up the lanes, and the free cells.
void AutoPlayer::LookAtBoard() {
    const auto& entities = parts_.vehicles->entityList;
    for (std::size_t index = 0; index < entities.size(); ++index) {
        const SeenVehicle& seen = SeenAt(index, entities[index]);
        game::Entity_Vehicle* vehicle = seen.vehicle.Get();
        if (!vehicle || !vehicle->sceneObject().activeInHierarchy()) continue;
        const game::GridBox* cell = vehicle->currentGridBox.Get();
        if (!cell) continue;
        if (!vehicle->sceneObject().CompareTag(OnLaneTag)) {
            if (cell->sceneObject().CompareTag(LaneTag)) continue;  // dropped this frame
            const int level = vehicle->Level();
            onBoard_.push_back(vehicle);
            sight_.boardVehicles.push_back(level);
            highestVehicleLevel_ = std::max(highestVehicleLevel_, level);
            continue;
        }
        const int lane = LaneOf(cell);
        const game::Vehicle_Combat* combat = seen.combat.Get();
        const game::Vehicle_MovementOnLine* run = vehicle->_lineMovement.Get();
        const engine::PathCart* cart = run ? run->_cart.Get() : nullptr;
        const engine::Path* path = cart ? cart->path.Get() : nullptr;
        if (lane < 0 || !combat || !path) continue;
        sight_.laneVehicles.push_back({lane, vehicle->Level(), combat->_healt, path->Length() - cart->position});
    }
    if (const game::VehicleGridController* grid = parts_.grid.Get()) {
        for (const auto& row : grid->grids) {
            for (const auto& cell : row.columns) sight_.freeCells += grid->IsGridAvailable(cell.Get()) ? 1 : 0;
        }
    }
}

// Every living zombie the spawner has sent onto a lane's path, walking or still stepping onto it
// at the far end.
void AutoPlayer::LookAtZombies() {
    const game::PathController* paths = parts_.paths.Get();
    const game::EnemySpawner* spawner = parts_.spawner.Get();
    if (!paths || !spawner) return;
    for (const auto& entry : spawner->_enemies) {
        const game::EnemyCombatBehaviour* zombie = entry.Get();
        const game::EnemyMovement* walk = zombie ? zombie->_movement.Get() : nullptr;
        const engine::Path* path = walk ? walk->m_Path.Get() : nullptr;
        if (!path || !zombie->isAlive) continue;
        const int lane = LaneOf(path);
        if (lane < 0) continue;
        const float along = walk->OnPath() ? walk->m_Position : path->FromNativeUnits(walk->PosOnPath(), engine::PathUnits::Distance);
        const float speed = walk->OnPath() ? walk->m_Speed : walk->_speed;
        sight_.zombies.push_back({lane, static_cast<int>(zombie->type), zombie->_healt, path->Length() - along, speed});
    }
}

// The coins and what the buttons sell for. A button that cannot be pressed although the coins are
// there sells nothing now; the upgrade is considered from the level whose start shows the upgrade
// screen on.
void AutoPlayer::LookAtCoins() {
    const game::EntityCreateButton* buy = parts_.buy.Get();
    if (!buy || !buy->_currencyContainer) return;
    sight_.coins = buy->_currencyContainer->TotalCoin();
    const auto sells = [&](const game::ButtonPriceUpdater& button) {
        const int price = button.GetCurrentPrice();
        return price >= 0 && (sight_.coins < price || Pressable(button._button.Get())) ? price : -1;
    };
    sight_.buyPrice = sells(*buy);
    const game::LevelUpSpawnCar_Button* upgrade = parts_.upgrade.Get();
    // The stored level changes only when a level is over.
    if (storedLevel_ < 0) storedLevel_ = engine::StoredSettings::GetInt(game::LevelAdjustor::LevelKey, 1);
    if (!upgrade || storedLevel_ < parts_.screens->_minUpgradeLevel) return;
    sight_.upgradePrice = sells(*upgrade);
    const game::PriceListModel* prices = buy->_priceList.Get();
    const int nextStep = buy->_startLevel + 1;
    if (prices && nextStep <= prices->GetMaxLevel()) sight_.buyPriceAfterUpgrade = prices->GetPrice(nextStep);
}

bool AutoPlayer::Carry(const Decision& decision) {
    const auto vehicle = [&](int index) -> const game::Entity_Vehicle* {
        return index >= 0 && index < static_cast<int>(onBoard_.size()) ? onBoard_[static_cast<std::size_t>(index)] : nullptr;
    };
    switch (decision.kind) {
        case Decision::Kind::Send: {
            const game::Entity_Vehicle* sent = vehicle(decision.vehicle);
            const bool known = decision.lane >= 0 && decision.lane < static_cast<int>(parts_.lanes.size());
            const game::GridBox* lane = known ? parts_.lanes[static_cast<std::size_t>(decision.lane)].Get() : nullptr;
            return sent && lane && SendToLane(*sent, *lane);
        }
        case Decision::Kind::Merge: {
            const game::Entity_Vehicle* dragged = vehicle(decision.vehicle);
            const game::Entity_Vehicle* onto = vehicle(decision.onto);
            return dragged && onto && onto->currentGridBox && DragOnto(*dragged, *onto->currentGridBox);
        }
        case Decision::Kind::Buy:
            return parts_.buy && TryPress(parts_.buy->_button.Get());
        case Decision::Kind::Upgrade:
            return parts_.upgrade && TryPress(parts_.upgrade->_button.Get());
        case Decision::Kind::Wait:
            return false;
    }
    return false;
}

// A careless hand: one of buy, upgrade, a drag of a board vehicle onto a random cell or lane, or
// nothing at all, with even chances.
void AutoPlayer::PlayRandomTurn() {
    const int choice = engine::Random::Range(0, 4);
    if (choice == 0 && parts_.buy) TryPress(parts_.buy->_button.Get());
    if (choice == 1 && parts_.upgrade) TryPress(parts_.upgrade->_button.Get());
    if (choice != 2 || onBoard_.empty() || parts_.cells.empty()) return;  // 3: a moment spent looking
    const game::Entity_Vehicle* vehicle = onBoard_[Pick(onBoard_)];
    const game::GridBox* target = parts_.cells[Pick(parts_.cells)].Get();
    if (!target) return;
    if (target->CompareTag(LaneTag)) {
        SendToLane(*vehicle, *target);
    } else {
        DragOnto(*vehicle, *target);
    }
}

// The vehicle is let go over the lane's road a little way up from the base, where its path runs.
bool AutoPlayer::SendToLane(const game::Entity_Vehicle& vehicle, const game::GridBox& lane) {
    const engine::Path* path = parts_.paths ? parts_.paths->GetPath(&lane) : nullptr;
    const glm::vec3 over = path ? path->EvaluatePosition(std::max(0.0f, path->Length() - DropAlongLane), engine::PathUnits::Distance)
                                : lane.transform().position() + glm::vec3(0.0f, 0.0f, DropAlongLane);
    const auto from = WorldToScreen(vehicle.transform().position());
    const auto to = WorldToScreen(over);
    if (!from || !to) return false;
    Drag(*from, *to);
    return true;
}

bool AutoPlayer::DragOnto(const game::Entity_Vehicle& vehicle, const game::GridBox& cell) {
    const auto from = WorldToScreen(vehicle.transform().position());
    const auto to = WorldToScreen(cell.transform().position());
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
        "slowestExtraSeconds", self.slowestExtraSeconds)("secondsStuckInLesson", self.secondsStuckInLesson);
}

}  // namespace crushlane
