#include "app/SimCommand.h"

#include <iomanip>
#include <sstream>

#include "app/LevelLoopScene.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/World.h"
#include "game/level/LevelGameController.h"

namespace crushlane {

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// Prints one line per level event, stamped with the frame and game time.
class Trace {
public:
    Trace(std::ostream& out, engine::World& world) : out_(out), world_(world) {
        game::LevelBehaviour::Created.Add(*this, &Trace::OnCreated);
        game::LevelBehaviour::Started.Add(*this, &Trace::OnStarted);
        game::LevelBehaviour::GameOver.Add(*this, &Trace::OnGameOver);
        game::LevelAdjustor::LevelDisposed.Add(*this, &Trace::OnDisposed);
    }
    ~Trace() {
        game::LevelBehaviour::Created.Remove(*this, &Trace::OnCreated);
        game::LevelBehaviour::Started.Remove(*this, &Trace::OnStarted);
        game::LevelBehaviour::GameOver.Remove(*this, &Trace::OnGameOver);
        game::LevelAdjustor::LevelDisposed.Remove(*this, &Trace::OnDisposed);
    }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    int wins = 0;
    int losses = 0;

private:
    std::ostream& Line() {
        const engine::Clock& clock = world_.clock();
        return out_ << "frame " << std::setw(6) << clock.frameCount << "  t=" << std::fixed << std::setprecision(2)
                    << std::setw(7) << clock.time << "  ";
    }
    int Level() const { return world_.Settings().GetInt(game::LevelAdjustor::LevelKey, 1); }

    void OnCreated(game::LevelBehaviour& level) { Line() << "level " << Level() << " created from " << level.name() << "\n"; }
    void OnStarted(game::LevelBehaviour& level) { Line() << "level " << Level() << " started (" << level.name() << ")\n"; }
    void OnGameOver(game::LevelBehaviour&, bool succeed) {
        (succeed ? wins : losses) += 1;
        Line() << "level " << Level() << (succeed ? " won" : " lost") << "\n";
    }
    void OnDisposed() { Line() << "level disposed\n"; }

    std::ostream& out_;
    engine::World& world_;
};

}  // namespace

SimCommand::SimCommand(CLI::App& app, const AppOptions& options)
    : options_(options), command_(app.add_subcommand("sim", "Run the game headless with an automatic player")) {
    command_->add_option("--frames", frames_, "Frames to run, at 60 per second")->capture_default_str()->check(CLI::Range(0, 100000000));
    command_->add_option("--seed", seed_, "Seed of the shared random source")->capture_default_str();
    command_->add_option("--win-chance", winChance_, "Chance that the automatic player wins a level")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    command_->add_flag("--persist", persist_, "Play on the stored progress in --data-dir instead of a fresh one");
}

bool SimCommand::Selected() const { return command_->parsed(); }

int SimCommand::Run(std::ostream& out, std::ostream&) {
    engine::WorldOptions worldOptions;
    if (persist_) {
        worldOptions.settings = std::make_unique<engine::SettingsStore>(engine::SettingsStore::Open(options_.dataDir));
    }
    engine::Random::InitState(static_cast<int>(seed_));
    engine::World world(std::move(worldOptions));
    Trace trace(out, world);
    LevelLoopScene::Build(world, winChance_);
    world.StepFrames(frames_, FrameSeconds);
    out << "after " << frames_ << " frames: " << trace.wins << " won, " << trace.losses << " lost, now on level "
        << world.Settings().GetInt(game::LevelAdjustor::LevelKey, 1) << "\n";
    return 0;
}

}  // namespace crushlane
