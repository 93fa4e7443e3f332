/*
 * Turns game events, log entries and periodic state checksums into trace lines. The constructor
 * writes the "run" line and subscribes to the events; from then on each handler opens a line with
 * Line(), which stamps frame and time, adds its fields and closes it with End(). All handlers
 * share one writer and so one buffer, which means that a line has to be ended before the next is
 * begun. The checksums come from FrameHook, a world system that reaches the recorder through a
 * shared pointer cell. The destructor undoes the subscriptions and empties that cell.
 */
#include "app/automation/TraceRecorder.h"

#include "app/automation/StateHash.h"
#include "engine/log/Log.h"
#include "engine/time/World.h"
#include "game/board/Entity.h"
#include "game/board/EntityMergeController.h"
#include "game/board/GridBox.h"
#include "game/board/VehicleController.h"
#include "game/economy/CurrencyContainer.h"
#include "game/enemies/EnemyCombatBehaviour.h"
#include "game/level/LevelUIManager.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelBehaviour.h"
#include "game/stats/StatsManager.h"
#include "game/tutorial/TutorialBase.h"
#include "game/tutorial/TutorialController.h"
#include "engine/core/TypeInfo.h"
#include "game/vehicles/Entity_Vehicle.h"

namespace crushlane {

// Calls the recorder at the end of every frame, after the objects destroyed in it are gone.
class TraceRecorder::FrameHook final : public engine::WorldSystem {
public:
    explicit FrameHook(std::shared_ptr<TraceRecorder*> recorder) : recorder_(std::move(recorder)) {}
    // The cell holds null once the recorder is destroyed; the hook then stays in the world and
    // does nothing.
    void AfterRemoval(engine::World&) override {
        if (*recorder_) (*recorder_)->EndOfFrame();
    }

private:
    // Shares ownership of the cell, not of the recorder, so the cell can still be read after the
    // recorder has gone.
    std::shared_ptr<TraceRecorder*> recorder_;
};

namespace {

// Gives an empty name for an entity that stands on no cell. The result is a view of the cell
// object's own name, so it is to be used at once, as the handlers do.
std::string_view CellName(const game::Entity& entity) {
    const game::GridBox* cell = entity.currentGridBox.Get();
    return cell ? std::string_view(cell->sceneObject().name()) : std::string_view();
}

// Looks the enumerator's name up in the engine's type information, so the trace shows names
// instead of numbers that would shift when an enumerator is inserted.
template <class Enum>
std::string_view NameOf(Enum value) {
    return EngineEnumInfo(value).NameOf(static_cast<int>(value));
}

}  // namespace

TraceRecorder::TraceRecorder(engine::World& world, std::FILE* file, const Options& options)
    : world_(world), writer_(file), hashEvery_(options.hashEvery), self_(std::make_shared<TraceRecorder*>(this)) {
    pathScratch_.reserve(256);
    world.AddSystem<FrameHook>(self_);
    // Written before the recorder listens to anything, so this is the first line of the trace; a
    // reader finds the seed and content hash there before any event.
    Line("run").Field("seed", static_cast<std::int64_t>(options.seed)).HexField("content", options.contentHash).End();

    // Each Listen also stores the function that removes the listener again, so an event added here
    // needs no matching line in the destructor.
    Listen(game::LevelBehaviour::Created, &TraceRecorder::OnLevelCreated);
    Listen(game::LevelBehaviour::Started, &TraceRecorder::OnLevelStarted);
    Listen(game::LevelBehaviour::GameOver, &TraceRecorder::OnGameOver);
    Listen(game::LevelAdjustor::LevelDisposed, &TraceRecorder::OnLevelDisposed);
    Listen(game::VehicleController::Purchased, &TraceRecorder::OnPurchased);
    Listen(game::EntityMergeController::Merged, &TraceRecorder::OnMerged);
    Listen(game::Entity_Vehicle::LaneRunStarted, &TraceRecorder::OnLaneRunStarted);
    Listen(game::Entity_Vehicle::Reused, &TraceRecorder::OnVehicleReused);
    Listen(game::CurrencyContainer::CoinsChanged, &TraceRecorder::OnCoinsChanged);
    Listen(game::StatsManager::Counted, &TraceRecorder::OnStatCounted);
    Listen(game::TutorialBase::StepStarted, &TraceRecorder::OnTutorialStep);
    Listen(game::EnemyCombatBehaviour::Spawned, &TraceRecorder::OnEnemySpawned);
    Listen(game::EnemyCombatBehaviour::Hit, &TraceRecorder::OnEnemyHit);
    Listen(game::EnemyCombatBehaviour::PartSevered, &TraceRecorder::OnPartSevered);
    Listen(game::EnemyCombatBehaviour::OnDeathEvent, &TraceRecorder::OnEnemyDied);
    Listen(game::EnemyCombatBehaviour::ReachedBase, &TraceRecorder::OnEnemyReachedBase);
    Listen(game::LevelUIManager::ScreenShown, &TraceRecorder::OnScreenShown);
    Listen(game::TutorialController::TreeEnded, &TraceRecorder::OnTutorialEnded);
    engine::Log::AddSink(*this);
}

// Cuts every way back into the recorder: first the log, then the game events, and last the frame
// hook's cell. Only after this body are the members destroyed, among them the writer, which
// flushes what is still buffered.
TraceRecorder::~TraceRecorder() {
    engine::Log::RemoveSink(*this);
    for (const auto& stop : stopListening_) stop();
    *self_ = nullptr;
}

// The writer's destructor flushes as well but cannot report the outcome, so a caller that needs to
// know whether the trace is complete asks here.
bool TraceRecorder::Finish() { return writer_.Flush(); }

// Returns the writer with the line still open; the caller adds its fields and must call End().
TraceWriter& TraceRecorder::Line(std::string_view event) {
    const engine::Clock& clock = world_.clock();
    return writer_.Begin(clock.frameCount, clock.time, event);
}

int TraceRecorder::LevelNumber() { return world_.Settings().GetInt(game::LevelAdjustor::LevelKey, 1); }

void TraceRecorder::EndOfFrame() {
    // Zero or a negative interval turns checksums off, and testing that first keeps the remainder
    // from dividing by zero. With an interval of 60, frames 60, 120 and 180 get a checksum and
    // frame 61 does not.
    if (hashEvery_ <= 0 || world_.clock().frameCount % static_cast<std::uint64_t>(hashEvery_) != 0) return;
    Line("hash").HexField("state", StateHash::Of(world_)).End();
}

void TraceRecorder::Write(const engine::LogEntry& entry) {
    // Plain messages are left out.
    if (entry.kind == engine::LogKind::Plain) return;
    // Keeps the open line in a reference because the object field is written only if the entry has
    // a context label.
    TraceWriter& line = Line("log").Field("kind", engine::LogKindName(entry.kind)).Field("message", entry.message);
    if (!entry.contextLabel.empty()) line.Field("object", entry.contextLabel);
    line.End();
}

void TraceRecorder::OnLevelCreated(game::LevelBehaviour& level) {
    Line("level_created").Field("level", LevelNumber()).Field("name", level.name()).End();
}

void TraceRecorder::OnLevelStarted(game::LevelBehaviour& level) {
    Line("level_started").Field("level", LevelNumber()).Field("name", level.name()).End();
}

void TraceRecorder::OnGameOver(game::LevelBehaviour& level, bool succeed) {
    // The outcome is in the event name itself, so there is no separate field for it.
    Line(succeed ? "level_won" : "level_lost").Field("level", LevelNumber()).Field("name", level.name()).End();
}

void TraceRecorder::OnLevelDisposed() { Line("level_disposed").End(); }

void TraceRecorder::OnPurchased(game::VehicleController&, game::Entity& vehicle) {
    Line("purchase").Field("vehicle", vehicle.name()).Field("cell", CellName(vehicle)).End();
}

// The cell is that of the product, as it stands when the event is raised.
void TraceRecorder::OnMerged(game::Entity& target, game::Entity& dragged, game::Entity& product) {
    Line("merge")
        .Field("target", target.name())
        .Field("dragged", dragged.name())
        .Field("product", product.name())
        .Field("cell", CellName(product))
        .End();
}

void TraceRecorder::OnLaneRunStarted(game::Entity_Vehicle& vehicle) {
    Line("lane_drop").Field("vehicle", vehicle.name()).Field("level", vehicle.Level()).Field("cell", CellName(vehicle)).End();
}

void TraceRecorder::OnVehicleReused(game::Entity_Vehicle& vehicle) { Line("vehicle_reused").Field("vehicle", vehicle.name()).End(); }

// The balance is read from the counter while the event is being handled, next to the change that
// was passed in. A counter without a currency gets an empty currency name.
void TraceRecorder::OnCoinsChanged(game::CurrencyContainer& counter, std::int32_t change, game::CoinSourceKind source) {
    const game::CollectableModel* currency = counter._collectable.Get();
    Line("coins")
        .Field("currency", currency ? std::string_view(currency->Id()) : std::string_view())
        .Field("change", static_cast<std::int64_t>(change))
        .Field("balance", static_cast<std::int64_t>(counter.totalCoin))
        .Field("source", NameOf(source))
        .End();
}

void TraceRecorder::OnStatCounted(game::StatType stat, int count) {
    Line("stat").Field("stat", NameOf(stat)).Field("count", count).End();
}

void TraceRecorder::OnTutorialStep(game::TutorialBase& step) {
    Line("tutorial_step").Field("step", step.name()).Field("type", step.GetType().name).End();
}

void TraceRecorder::OnTutorialEnded(game::TutorialController&, std::int32_t tree) {
    Line("tutorial_ended").Field("tree", static_cast<std::int64_t>(tree)).End();
}

void TraceRecorder::OnEnemySpawned(game::EnemyCombatBehaviour& enemy) {
    Line("enemy_spawned").Field("enemy", enemy.name()).Field("health", static_cast<double>(enemy._healt), 2).End();
}

// Health is read from the enemy at the time of the event and printed with two decimals, like in
// "enemy_spawned", so the two lines can be compared directly.
void TraceRecorder::OnEnemyHit(game::EnemyCombatBehaviour& enemy, int vehicleLevel, bool killed) {
    Line("enemy_hit")
        .Field("enemy", enemy.name())
        .Field("vehicleLevel", vehicleLevel)
        .Field("health", static_cast<double>(enemy._healt), 2)
        .Field("killed", killed)
        .End();
}

void TraceRecorder::OnPartSevered(game::EnemyCombatBehaviour& enemy, std::string_view part) {
    Line("part_severed").Field("enemy", enemy.name()).Field("part", part).End();
}

// The event's second argument is not recorded.
void TraceRecorder::OnEnemyDied(game::EnemyCombatBehaviour& enemy, bool) {
    Line("enemy_died").Field("enemy", enemy.name()).Field("reward", static_cast<std::int64_t>(enemy.deathEarn)).End();
}

void TraceRecorder::OnEnemyReachedBase(game::EnemyCombatBehaviour& enemy) {
    Line("enemy_reached_base").Field("enemy", enemy.name()).End();
}

void TraceRecorder::OnScreenShown(game::LevelUIManager&, engine::SceneObject& screen) {
    // The path below the level's root ("LevelUI/WinScreen"): screens are often a panel inside a
    // screen object, whose own name says little.
    pathScratch_.clear();
    // Climbs from the screen towards the root, putting each name in front, and stops at the object
    // without a parent, so the root's name is left out. For Level > LevelUI > WinScreen it inserts
    // "WinScreen", then "/", then "LevelUI".
    for (const engine::Transform* at = &screen.transform(); at->parent(); at = at->parent()) {
        pathScratch_.insert(0, at->sceneObject().name());
        // A separator is needed only if the parent will be added too, that is, if the parent is
        // not the root.
        if (at->parent()->parent()) pathScratch_.insert(0, "/");
    }
    // The path is empty when the screen is itself a root; its own name is used then.
    Line("screen_shown").Field("screen", pathScratch_.empty() ? std::string_view(screen.name()) : pathScratch_).End();
}

}  // namespace crushlane
