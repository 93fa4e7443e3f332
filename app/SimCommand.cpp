#include "app/SimCommand.h"

#include <iomanip>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/LevelLoopScene.h"
#include "app/ValidateCommand.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/World.h"
#include "game/level/LevelGameController.h"
#include "game/stats/StatsManager.h"

namespace crushlane {

namespace fs = std::filesystem;

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
// The balance the summary shows: the coins of the shipped content.
constexpr const char* CoinKey = "Coin";

bool HoldsProject(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / engine::ProjectSettings::FileName, error);
}

void PrintProblems(const engine::LoadReport& report, const fs::path& folder, std::ostream& err) {
    std::string prefix = folder.generic_string();
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    report.Print(err, prefix);
}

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
    int kills = 0;
    int purchases = 0;

private:
    std::ostream& Line() {
        const engine::Clock& clock = world_.clock();
        return out_ << "frame " << std::setw(6) << clock.frameCount << "  t=" << std::fixed << std::setprecision(2)
                    << std::setw(7) << clock.time << "  ";
    }
    static int Count(const game::StatsManager& stats, game::StatType type) {
        const game::StatItem* row = stats.statItems.Find(type);
        return row ? row->counter : 0;
    }
    int Level() const { return world_.Settings().GetInt(game::LevelAdjustor::LevelKey, 1); }

    void OnCreated(game::LevelBehaviour& level) {
        Line() << "level " << Level() << " created from " << level.name() << "\n";
    }
    void OnStarted(game::LevelBehaviour& level) {
        Line() << "level " << Level() << " started (" << level.name() << ")\n";
    }
    void OnGameOver(game::LevelBehaviour& level, bool succeed) {
        (succeed ? wins : losses) += 1;
        // The level's own counts, read before it is thrown away.
        if (const auto* stats = level.sceneObject().GetComponentInChildren<game::StatsManager>(true)) {
            kills += Count(*stats, game::StatType::Killed_Enemies);
            purchases += Count(*stats, game::StatType::Purchased_Vehicles);
        }
        Line() << "level " << Level() << (succeed ? " won" : " lost") << "\n";
    }
    void OnDisposed() { Line() << "level disposed\n"; }

    std::ostream& out_;
    engine::World& world_;
};

}  // namespace

SimCommand::SimCommand(CLI::App& app, const AppOptions& options)
    : options_(options), command_(app.add_subcommand("sim", "Run the game headless with an automatic player")) {
    command_->add_option("--frames", frames_, "Frames to run, at 60 per second")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000000));
    command_->add_option("--seed", seed_, "Seed of the shared random source")->capture_default_str();
    command_->add_option("--play-chance", playChance_,
                         "Chance that the automatic player plays a level rather than leaving it to the zombies")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    command_->add_option("--win-chance", winChance_, "Levels without screens (--built-in): chance of a win")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    command_->add_flag("--persist", persist_, "Play on the stored progress in --data-dir instead of a fresh one");
    auto* assets = command_
                       ->add_option("--assets", assetsFolder_,
                                    "Assets folder whose start scene is played (default: the game's own)")
                       ->type_name("DIR");
    command_->add_flag("--built-in", builtIn_, "Play the level loop built in code instead of the assets")
        ->excludes(assets);
    command_->add_option("--dump-scene", dumpFile_, "After the run, write the live scene to FILE")->type_name("FILE");
}

bool SimCommand::Selected() const { return command_->parsed(); }

std::optional<fs::path> SimCommand::DefaultAssetsFolder() {
#ifdef CRUSHLANE_SOURCE_DIR
    if (const fs::path source = fs::path(CRUSHLANE_SOURCE_DIR) / "assets"; HoldsProject(source)) return source;
#endif
    std::error_code error;
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return ValidateCommand::FindAssetsFolder(binary.parent_path());
}

bool SimCommand::LoadStartScene(engine::AssetDatabase& database, const fs::path& folder, std::ostream& out,
                                std::ostream& err) const {
    engine::LoadReport report;
    database.LoadProject(report);
    const std::string& start = database.project().startScene;
    if (!report.HasErrors() && start.empty()) {
        err << "crushlane: sim: " << (folder / engine::ProjectSettings::FileName).generic_string()
            << " names no startScene\n";
        return false;
    }
    if (!report.HasErrors()) {
        out << "playing " << start << " from " << folder.generic_string() << "\n";
        engine::SceneLoader(database).Load(start, report);
    }
    if (!report.HasErrors()) return true;
    PrintProblems(report, folder, err);
    err << "crushlane: sim: the start scene does not load (" << report.Count()
        << (report.Count() == 1 ? " problem)\n" : " problems)\n");
    return false;
}

int SimCommand::Run(std::ostream& out, std::ostream& err) {
    std::optional<fs::path> folder;
    if (!assetsFolder_.empty()) {
        folder = fs::path(assetsFolder_);
        if (!HoldsProject(*folder)) {
            err << "crushlane: sim: " << assetsFolder_ << " is not an assets folder (it has no "
                << engine::ProjectSettings::FileName << ")\n";
            return ExitUsage;
        }
    } else if (!builtIn_) {
        folder = DefaultAssetsFolder();
    }

    engine::WorldOptions worldOptions;
    if (persist_) {
        worldOptions.settings = std::make_unique<engine::SettingsStore>(engine::SettingsStore::Open(options_.dataDir));
    }
    engine::Random::InitState(static_cast<int>(seed_));
    engine::World world(std::move(worldOptions));
    Trace trace(out, world);
    // Made after the world and gone before it: the live scene's references into the loaded data
    // turn to none rather than dangle when the run is over.
    std::unique_ptr<engine::AssetDatabase> database;
    if (folder) {
        database = std::make_unique<engine::AssetDatabase>(world, *folder);
        if (!LoadStartScene(*database, *folder, out, err)) return ExitFailed;
    } else {
        out << (builtIn_ ? "playing the level loop built in code (--built-in)\n"
                         : "no assets folder found: playing the level loop built in code\n");
        LevelLoopScene::Build(world);
    }
    LevelLoopScene::AddAutoPlayer(world, playChance_, winChance_);
    world.StepFrames(frames_, FrameSeconds);
    out << "after " << frames_ << " frames: " << trace.wins << " won, " << trace.losses << " lost, " << trace.kills
        << " killed, " << trace.purchases << " bought, " << world.Settings().GetInt(CoinKey, 0)
        << " coins, now on level " << world.Settings().GetInt(game::LevelAdjustor::LevelKey, 1) << "\n";

    if (!dumpFile_.empty()) {
        std::string error;
        if (!engine::SceneWriter::Dump(world.scene(), database.get(), dumpFile_, error)) {
            err << "crushlane: sim: --dump-scene: " << error << "\n";
            return ExitFailed;
        }
    }
    return 0;
}

}  // namespace crushlane
