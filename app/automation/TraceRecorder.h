#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/automation/TraceWriter.h"
#include "engine/core/Event.h"
#include "engine/log/LogSink.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
namespace game {
class CurrencyContainer;
class Entity;
class Entity_Vehicle;
class EnemyCombatBehaviour;
class LevelBehaviour;
class LevelUIManager;
class TutorialBase;
class TutorialController;
class VehicleController;
enum class CoinSourceKind;
enum class StatType;
}  // namespace game

namespace crushlane {

// Writes what happens in a run to a trace (docs/trace.md): it listens to the game's own events,
// one line each in the constructor, and stamps every event with the frame and game time. Every
// `hashEvery` frames it adds a checksum of the game's state, so that the first frame where two
// runs part can be found by bisection. Warnings and errors of the engine log go in too.
class TraceRecorder final : public engine::LogSink {
public:
    struct Options {
        std::uint32_t seed = 0;
        std::uint64_t contentHash = 0;
        int hashEvery = 0;  // 0: no checksums
    };

    TraceRecorder(engine::World& world, std::FILE* file, const Options& options);
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    ~TraceRecorder() override;

    // Writes what is still buffered; false when the file could not be written.
    bool Finish();

    void Write(const engine::LogEntry& entry) override;

private:
    class FrameHook;

    // Hears `event` with `method` until the recorder goes.
    template <class... Args>
    void Listen(engine::Event<Args...>& event, void (TraceRecorder::*method)(Args...)) {
        const engine::ListenerToken token = event.Add([this, method](Args... args) { (this->*method)(args...); });
        stopListening_.push_back([&event, token] { event.Remove(token); });
    }

    TraceWriter& Line(std::string_view event);
    int LevelNumber();
    void EndOfFrame();

    void OnLevelCreated(game::LevelBehaviour& level);
    void OnLevelStarted(game::LevelBehaviour& level);
    void OnGameOver(game::LevelBehaviour& level, bool succeed);
    void OnLevelDisposed();
    void OnPurchased(game::VehicleController& controller, game::Entity& vehicle);
    void OnMerged(game::Entity& target, game::Entity& dragged, game::Entity& product);
    void OnLaneRunStarted(game::Entity_Vehicle& vehicle);
    void OnVehicleReused(game::Entity_Vehicle& vehicle);
    void OnCoinsChanged(game::CurrencyContainer& counter, std::int32_t change, game::CoinSourceKind source);
    void OnStatCounted(game::StatType stat, int count);
    void OnTutorialStep(game::TutorialBase& step);
    void OnEnemySpawned(game::EnemyCombatBehaviour& enemy);
    void OnEnemyHit(game::EnemyCombatBehaviour& enemy, int vehicleLevel, bool killed);
    void OnPartSevered(game::EnemyCombatBehaviour& enemy, std::string_view part);
    void OnEnemyDied(game::EnemyCombatBehaviour& enemy, bool byTower);
    void OnEnemyReachedBase(game::EnemyCombatBehaviour& enemy);
    void OnScreenShown(game::LevelUIManager& manager, engine::SceneObject& screen);
    void OnTutorialEnded(game::TutorialController& controller, std::int32_t tree);

    engine::World& world_;
    TraceWriter writer_;
    int hashEvery_;
    // Shared with the frame hook (a system of the world), which calls the recorder through it until
    // the recorder goes, whichever of the two goes first.
    std::shared_ptr<TraceRecorder*> self_;
    std::vector<std::function<void()>> stopListening_;
    std::string pathScratch_;  // reused, so that naming an object by its path does not allocate
};

}  // namespace crushlane
