/*
 * Plays the game without a window for a number of fixed frames and prints what happened. Run
 * settles the replay, the frame limit and the content first, then builds the world, attaches the
 * listeners, loads the scene and steps it until the limit or until the automation stops it. Trace
 * prints events while the frames run, and RunResult gathers the figures for the result file. The
 * order of the objects in Run matters, because the listeners and the asset database refer to the
 * world and have to go before it. The summary and the optional files are written while the world
 * still exists.
 */
#include "app/SimCommand.h"

#include <chrono>
#include <iomanip>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/FrameAllocationCount.h"
#include "app/LevelLoopScene.h"
#include "app/RunResult.h"
#include "app/StartScene.h"
#include "app/ValidateCommand.h"
#include "app/automation/ContentHash.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "engine/log/Log.h"
#include "engine/log/LogSink.h"
#include "engine/log/StderrLogSink.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/World.h"
#include "game/enemies/EnemySpawner.h"
#include "game/level/LevelGameController.h"
#include "game/stats/StatsManager.h"
#include "game/tutorial/TutorialBase.h"
#include "game/tutorial/TutorialController.h"

namespace crushlane {

namespace fs = std::filesystem;

namespace {

// Every frame is handed to the automation with this length whatever the machine's speed, so the
// wall clock does not influence the play.
constexpr double FrameSeconds = 1.0 / 60.0;
// A run that ends by its levels still ends: after ten hours of game time at most.
constexpr int LevelRunFrameLimit = 60 * 60 * 60 * 10;
// The balance the summary shows: the coins of the shipped content.
constexpr const char* CoinKey = "Coin";

bool HoldsProject(const fs::path& folder) { return StartScene::HoldsProject(folder); }

// The one line of a run that differs from run to run: how fast the machine played it.
void PrintSpeed(std::ostream& out, double simulatedSeconds, double wallSeconds) {
    out << "simulated " << std::fixed << std::setprecision(2) << simulatedSeconds << " s in " << std::setprecision(3)
        << wallSeconds << " s of wall time: ";
    // A run of no frames can measure as zero wall time, so the division is guarded. Otherwise 60
    // simulated seconds in 0.5 s print as 120.0.
    if (wallSeconds > 0.0) {
        out << std::setprecision(1) << simulatedSeconds / wallSeconds;
    } else {
        out << "too many";
    }
    out << " simulated seconds per wall second\n";
}

// Prints one line per level event, stamped with the frame and game time; and the tutorial's
// milestones as its steps write them to the log. It stands in for the log's standard-error sink
// meanwhile, so that the milestones are trace lines only and everything else is written as before.
class Trace final : public engine::LogSink {
public:
    Trace(std::ostream& out, std::ostream& err, engine::World& world) : out_(out), err_(err), world_(world) {
        // Remembers whether the standard-error sink was attached, so that the destructor puts it
        // back only if it was there. Without it, ordinary log entries stay silent during the run
        // as well.
        tookStderr_ = engine::Log::HasSink(engine::Log::Stderr());
        if (tookStderr_) engine::Log::RemoveSink(engine::Log::Stderr());
        engine::Log::AddSink(*this);
        game::LevelBehaviour::Created.Add(*this, &Trace::OnCreated);
        game::LevelBehaviour::Started.Add(*this, &Trace::OnStarted);
        game::LevelBehaviour::GameOver.Add(*this, &Trace::OnGameOver);
        game::LevelAdjustor::LevelDisposed.Add(*this, &Trace::OnDisposed);
    }
    ~Trace() override {
        // The log and the events hold references to this object, so all of them are released
        // before it goes.
        engine::Log::RemoveSink(*this);
        if (tookStderr_) engine::Log::AddSink(engine::Log::Stderr());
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
    // Writes the frame and time stamp and returns the stream, so the caller must finish the line
    // itself. The fixed widths keep the columns aligned up to 999999 frames.
    std::ostream& Line() {
        const engine::Clock& clock = world_.clock();
        return out_ << "frame " << std::setw(6) << clock.frameCount << "  t=" << std::fixed << std::setprecision(2)
                    << std::setw(7) << clock.time << "  ";
    }
    static int Count(const game::StatsManager& stats, game::StatType type) {
        // A stat without a row in the level's table counts as 0.
        const game::StatItem* row = stats.statItems.Find(type);
        return row ? row->counter : 0;
    }
    int Level() const { return world_.Settings().GetInt(game::LevelAdjustor::LevelKey, 1); }

    void OnCreated(game::LevelBehaviour& level) {
        Line() << "level " << Level() << " created from " << level.name() << "\n";
    }
    void OnStarted(game::LevelBehaviour& level) {
        Line() << "level " << Level() << " started (" << level.name() << ")\n";
        // The spawner goes with its level, and its listeners with it.
        if (auto* spawner = level.sceneObject().GetComponentInChildren<game::EnemySpawner>(true)) {
            // Registered under the spawner rather than under this object, which is why the
            // destructor has nothing to remove for it.
            spawner->OnWaveStarted.Add(*spawner, [this](std::int32_t wave) { Line() << "wave " << wave << " started\n"; });
        }
    }
    void OnGameOver(game::LevelBehaviour& level, bool succeed) {
        (succeed ? wins : losses) += 1;
        // The level's own counts, read before it is thrown away.
        if (const auto* stats = level.sceneObject().GetComponentInChildren<game::StatsManager>(true)) {
            // Each level's counts are added when it ends. Kills and purchases of a level still in
            // play when the frames run out are therefore missing from the summary.
            kills += Count(*stats, game::StatType::Killed_Enemies);
            purchases += Count(*stats, game::StatType::Purchased_Vehicles);
        }
        Line() << "level " << Level() << (succeed ? " won" : " lost") << "\n";
    }
    void OnDisposed() { Line() << "level disposed\n"; }

    void Write(const engine::LogEntry& entry) override {
        // Milestones go to the trace with a stamp; other entries go to the error stream in the
        // format of the sink that was taken out.
        if (IsTutorialMilestone(entry)) {
            Line() << "tutorial: " << entry.message << "\n";
        } else if (tookStderr_) {
            err_ << engine::StderrLogSink::Format(entry) << std::flush;
        }
    }
    static bool IsTutorialMilestone(const engine::LogEntry& entry) {
        if (entry.kind != engine::LogKind::Plain) return false;
        // The entry names its object by handle. Casting a null pointer gives null again, so an
        // entry whose handle yields no object is not a milestone.
        const engine::Object* about = engine::HandleTable::Resolve(entry.contextHandle);
        return dynamic_cast<const game::TutorialBase*>(about) || dynamic_cast<const game::TutorialController*>(about);
    }

    std::ostream& out_;
    std::ostream& err_;
    engine::World& world_;
    bool tookStderr_ = false;
};

}  // namespace

SimCommand::SimCommand(CLI::App& app, const AppOptions& options)
    : options_(options), command_(app.add_subcommand("sim", "Run the game headless with an automatic player")) {
    // The option is kept so that Run can tell an explicit --frames from the default, which the
    // number alone does not show.
    framesOption_ = command_->add_option("--frames", frames_, "Frames to run, at 60 per second (with --levels or --until: at most)")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000000));
    command_->add_option("--seed", seed_, "Seed of the shared random source")->capture_default_str();
    command_->add_option("--win-chance", winChance_, "Chance that the automatic player sets out to win a level (else it leaves it to the zombies)")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    command_->add_flag("--persist", persist_, "Play on the stored progress in --data-dir instead of a fresh one");
    // Run acts on this only together with --persist and a pause above 0; otherwise it is ignored
    // without a message.
    command_->add_option("--commit-pause", commitPauseMs_,
                         "For crash tests (with --persist): announce each grouped commit of the progress and hold it "
                         "open MS milliseconds before it commits")
        ->type_name("MS")
        ->check(CLI::Range(0, 10000));
    auto* assets = command_
                       ->add_option("--assets", assetsFolder_,
                                    "Assets folder whose start scene is played (default: the game's own)")
                       ->type_name("DIR");
    command_->add_flag("--built-in", builtIn_, "Play the level loop built in code instead of the assets")
        ->excludes(assets);
    command_->add_option("--dump-scene", dumpFile_, "After the run, write the live scene to FILE")->type_name("FILE");
    command_->add_flag("--no-validate", noValidate_, "Play the assets folder even when it breaks the data rules");
    // Kept like the frames option: StartProgress and Run ask whether --level was given at all.
    levelOption_ = command_
                       ->add_option("--level", startLevel_,
                                    "Start at level N (on a copy of the progress: the stored progress is left as it was)")
                       ->type_name("N")
                       ->check(CLI::Range(1, 1000000));
    command_->add_option("--skill", skill_, "How well the automatic player plays: 0 random and slow, 1 the strategy (docs/autoplayer.md)")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    command_->add_option("--result", resultFile_, "Write the outcome and counts of the first level played to FILE (JSON)")
        ->type_name("FILE");
    auto* countAllocations = command_->add_flag("--count-allocations", countAllocations_,
                       "Count the heap allocations of every frame after the warm-up and print them");
    command_->add_option("--warm-up", warmUpFrames_, "With --count-allocations: the frames played before counting")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000000))
        ->needs(countAllocations);
    command_->add_option("--allocation-traces", allocationTraces_,
                         "With --count-allocations: print the call stacks of the first N allocations of steady frames")
        ->type_name("N")
        ->check(CLI::Range(0, 10000))
        ->needs(countAllocations);
    command_->add_flag("--no-auto", noAutoPlayer_, "No automatic player: only the script or the replay plays");
    automation_.AddOptions(*command_);
}

bool SimCommand::Selected() const { return command_->parsed(); }

std::optional<fs::path> SimCommand::DefaultAssetsFolder() {
#ifdef CRUSHLANE_SOURCE_DIR
    // The assets of the source tree come first, but only if that folder holds a project; otherwise
    // the search goes on from the program's own place.
    if (const fs::path source = fs::path(CRUSHLANE_SOURCE_DIR) / "assets"; HoldsProject(source)) return source;
#endif
    std::error_code error;
    // On Linux this link names the running program. Where it cannot be read there is no default
    // folder, and Run falls back to the level loop built in code.
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return ValidateCommand::FindAssetsFolder(binary.parent_path());
}

bool SimCommand::LoadStartScene(engine::AssetDatabase& database, const fs::path& folder, std::ostream& out,
                                std::ostream& err) const {
    return StartScene::Load(database, folder, "sim", out, err);
}

bool SimCommand::ChooseContent(std::optional<fs::path>& folder, std::ostream& err, int& exitCode) const {
    // A folder named by the user must hold a project, and a wrong one is a usage error rather than
    // a reason to play something else. With --built-in the folder stays empty, and so it does when
    // no default is found; Run then plays the built-in loop in both cases.
    if (!assetsFolder_.empty()) {
        folder = fs::path(assetsFolder_);
        if (!HoldsProject(*folder)) {
            err << "crushlane: sim: " << assetsFolder_ << " is not an assets folder (it has no "
                << engine::ProjectSettings::FileName << ")\n";
            exitCode = ExitUsage;
            return false;
        }
    } else if (!builtIn_) {
        folder = DefaultAssetsFolder();
    }
    return true;
}

bool SimCommand::PassesValidation(const fs::path& folder, std::ostream& err) const {
    // Check reports to the error stream, and the line below adds why the run stops there.
    const ValidateCommand::Outcome outcome = ValidateCommand::Check(folder, err);
    if (!outcome.failed) return true;
    err << "crushlane: sim: " << folder.generic_string() << " breaks the data rules (" << outcome.problems
        << (outcome.problems == 1 ? " problem" : " problems") << ", as `crushlane validate` shows); not played (--no-validate plays it anyway)\n";
    return false;
}

void SimCommand::AnnounceGroupCommits(engine::SettingsStore& progress, std::ostream& out) const {
    const std::chrono::milliseconds pause(commitPauseMs_);
    // The pause is copied into the callback because the local ends with this method. The stream is
    // captured by reference and has to outlive the store's use of the callbacks.
    progress.WatchGroupCommits({[&out, pause](const std::vector<std::pair<std::string, int>>& values) {
                                    out << "settings: group commit open:";
                                    for (const auto& [key, value] : values) out << " " << key << "=" << value;
                                    // endl flushes, so a process that watches the output sees the
                                    // line before the pause begins and can act while the commit is
                                    // open.
                                    out << std::endl;
                                    std::this_thread::sleep_for(pause);
                                },
                                [&out] { out << "settings: group commit done" << std::endl; }});
}

std::unique_ptr<engine::SettingsStore> SimCommand::StartProgress() const {
    std::unique_ptr<engine::SettingsStore> progress;
    // A replay's own progress takes precedence over --persist. With neither, the pointer stays
    // null and names no progress to start from.
    if (automation_.replay()) {
        progress = automation_.ReplayProgress();
    } else if (persist_) {
        progress = std::make_unique<engine::SettingsStore>(engine::SettingsStore::Open(options_.dataDir));
    }
    if (levelOption_->count() == 0) return progress;
    // The run writes to this copy in memory, so even with --persist the stored progress keeps its
    // level and values.
    auto copy = std::make_unique<engine::SettingsStore>(engine::SettingsStore::InMemory());
    if (progress) {
        for (const auto& [key, value] : progress->All()) copy->SetInt(key, value);
    }
    // Set after the copying, because a level number among the copied values would otherwise
    // overwrite the requested one.
    copy->SetInt(game::LevelAdjustor::LevelKey, startLevel_);
    return copy;
}

int SimCommand::Run(std::ostream& out, std::ostream& err) {
    if (const int problem = automation_.Prepare("sim", err)) return problem;
    // A replay plays what was recorded: its seed, its automatic player, its length (or, with an
    // explicit --frames, fewer frames of it).
    if (const PointerRecording* replay = automation_.replay()) {
        seed_ = replay->seed;
        // A recording without a win chance was made without the automatic player, so none is added
        // here either.
        noAutoPlayer_ = !replay->autoPlayerWinChance;
        winChance_ = replay->autoPlayerWinChance.value_or(winChance_);
        const std::uint64_t requested = framesOption_->count() > 0 ? static_cast<std::uint64_t>(frames_) : 0;
        frames_ = static_cast<int>(automation_.ReplayLength(requested, out));
        // An --assets folder on the command line still wins over the recording's built-in content.
        if (replay->builtIn && assetsFolder_.empty()) builtIn_ = true;
    } else if (automation_.LimitsLevels() && framesOption_->count() == 0) {
        // The default frame count could cut the run off before its levels are done, so the limit
        // becomes 60 * 60 * 60 * 10 = 2,160,000 frames, which is 36,000 s at 60 per second. An
        // explicit --frames is kept.
        frames_ = LevelRunFrameLimit;
    }
    std::optional<fs::path> folder;
    int exitCode = 0;
    if (!ChooseContent(folder, err, exitCode)) return exitCode;
    // The hash stands for what is about to be played, and the automation can refuse content by it
    // before a world is built.
    const std::uint64_t content = folder ? ContentHash::OfFolder(*folder) : ContentHash::BuiltIn();
    if (!automation_.AcceptsContent(content, folder ? folder->generic_string() : "the level loop built in code", err)) {
        return ExitFailed;
    }

    if (automation_.replay() && levelOption_->count() > 0) {
        err << "crushlane: sim: --level: a replay starts where it was recorded\n";
        return ExitUsage;
    }
    // The built-in loop has no folder, so there is nothing to validate for it.
    if (folder && !noValidate_ && !PassesValidation(*folder, err)) return ExitFailed;

    engine::WorldOptions worldOptions;
    // The progress has to be ready before the world, which takes ownership of the options. The
    // commit watcher is also attached before that, while the store is still reachable here.
    worldOptions.settings = StartProgress();
    if (commitPauseMs_ > 0 && persist_ && worldOptions.settings) AnnounceGroupCommits(*worldOptions.settings, out);
    // Seeded before the world and the scene exist, so that random numbers drawn while they are
    // built also follow from the seed.
    engine::Random::InitState(static_cast<int>(seed_));
    engine::World world(std::move(worldOptions));
    automation_.NoteStartProgress(world);
    // Both listeners are attached before the scene is loaded, so events raised during loading
    // reach them too. Declared after the world, they are destroyed before it and can read its
    // clock until then.
    Trace trace(out, err, world);
    RunResult result(world);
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
    // Stays null with --no-auto, and the result file then keeps 0 as its top vehicle level.
    AutoPlayer* player = nullptr;
    if (!noAutoPlayer_) {
        player = &LevelLoopScene::AddAutoPlayer(world, winChance_, !automation_.replay());
        player->skill = skill_;
    }

    Automation::Setup setup{seed_, content, !folder, std::nullopt};
    // An empty win chance marks a run without the automatic player, the same meaning it has in a
    // recording above.
    if (!noAutoPlayer_) setup.autoPlayerWinChance = winChance_;
    if (!automation_.Attach(world, setup, err)) return ExitFailed;
    std::optional<FrameAllocationCount> allocations;
    // Created after loading, so the allocations of building the scene are not among the counted
    // frames.
    if (countAllocations_) allocations.emplace(world, warmUpFrames_);
    if (allocations && allocationTraces_ > 0) allocations->TraceAllocations(allocationTraces_, out);
    automation_.Begin();
    // The timing covers the frame loop only; hashing, validation and loading are left out of the
    // printed speed.
    const auto wallStart = std::chrono::steady_clock::now();
    int framesRun = 0;
    while (framesRun < frames_) {
        if (allocations) allocations->BeforeFrame();
        // The automation acts before the frame is simulated and returns the length to step by. The
        // allocation count brackets both calls.
        world.Step(automation_.BeforeFrame(world, FrameSeconds));
        if (allocations) allocations->AfterFrame();
        // Counted before the stop check, so the frame that ends the run is included: a stop in the
        // 100th frame reports 100.
        ++framesRun;
        if (automation_.ShouldStop()) break;
    }
    const std::chrono::duration<double> wallSeconds = std::chrono::steady_clock::now() - wallStart;
    // This code is returned at the end unless writing the result or the scene fails, which
    // replaces it with a failure.
    exitCode = automation_.Finish(static_cast<std::uint64_t>(framesRun), err);

    out << "after " << framesRun << " frames: " << trace.wins << " won, " << trace.losses << " lost, " << trace.kills
        << " killed, " << trace.purchases << " bought, " << world.Settings().GetInt(CoinKey, 0)
        << " coins, now on level " << world.Settings().GetInt(game::LevelAdjustor::LevelKey, 1) << "\n";
    if (allocations) allocations->Print(out);
    PrintSpeed(out, world.clock().realtimeSinceStartup, wallSeconds.count());

    if (!resultFile_.empty()) {
        // The level has to be noted before Write, which puts it into the file.
        if (player) result.NoteVehicleLevel(player->HighestVehicleLevel());
        std::string error;
        if (!result.Write(resultFile_, startLevel_ > 0 ? startLevel_ : 1, error)) {
            err << "crushlane: sim: --result: " << error << "\n";
            return ExitFailed;
        }
    }
    if (!dumpFile_.empty()) {
        std::string error;
        // The database pointer is null for the built-in loop. The dump comes last, so it shows the
        // scene as the final frame left it.
        if (!engine::SceneWriter::Dump(world.scene(), database.get(), dumpFile_, error)) {
            err << "crushlane: sim: --dump-scene: " << error << "\n";
            return ExitFailed;
        }
    }
    return exitCode;
}

}  // namespace crushlane
