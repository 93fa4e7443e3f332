/*
 * Steps a headless world frame by frame until enough levels have ended or a frame or time limit
 * cuts the run short, then judges what the run left behind. Two counters feed that judgement, one
 * listening to the log and one to the static GameOver event. When the measuring level ends, Run
 * takes a baseline of memory and pool objects. After the loop it compares the end figures with
 * that baseline and prints them. Each failed check becomes a line on `err` and makes the exit code
 * 1.
 */
#include "app/SoakCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "app/LevelLoopScene.h"
#include "app/SimCommand.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/log/Log.h"
#include "engine/log/LogSink.h"
#include "engine/random/Random.h"
#include "engine/time/World.h"
#include "game/level/LevelBehaviour.h"
#include "game/pool/PoolManager.h"

// The sanitizers' count of live heap bytes; weak, so that a build without them links and reads 0.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace crushlane {

namespace fs = std::filesystem;

namespace {

// Game time advances by this constant step however fast the run goes, so frame counts convert
// directly: 60 * 60 * 10 = 36000 frames are ten minutes of play.
constexpr double FrameSeconds = 1.0 / 60.0;
// A level that has not ended after this much play is stuck: the soak stops rather than spin.
constexpr int FramesPerLevelAtMost = 60 * 60 * 10;
constexpr std::size_t ErrorsShown = 5;

// Resident memory of this process in KiB, from /proc; 0 where that cannot be read.
long long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    // The first two fields of statm are counts of pages, total and resident; the total is read
    // only to get past it.
    if (!(statm >> pages >> resident)) return 0;
    // Pages become KiB: with 4096-byte pages, 1000 resident pages give 1000 * 4 = 4000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Live heap bytes in KiB where the sanitizers count them (unaffected by their quarantine), else -1.
long long LiveHeapKb() {
    // An undefined weak function has a null address, so this test has to come before the call.
    if (!__sanitizer_get_current_allocated_bytes) return -1;
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes() / 1024);
}

// Counts the errors (and exceptions) logged during the run and keeps the first few.
class ErrorCounter final : public engine::LogSink {
public:
    // The log is given this very object, which is why the class cannot be copied and must
    // unregister itself before it goes away.
    ErrorCounter() { engine::Log::AddSink(*this); }
    ~ErrorCounter() override { engine::Log::RemoveSink(*this); }
    ErrorCounter(const ErrorCounter&) = delete;
    ErrorCounter& operator=(const ErrorCounter&) = delete;

    void Write(const engine::LogEntry& entry) override {
        if (entry.kind != engine::LogKind::Error && entry.kind != engine::LogKind::Exception) return;
        ++count;
        // Only the kept messages are capped; `count` goes on rising, so the verdict sees errors
        // whose text is not shown.
        if (first.size() < ErrorsShown) first.push_back(entry.message);
    }

    std::size_t count = 0;
    std::vector<std::string> first;
};

// Counts finished levels.
class LevelCounter {
public:
    // GameOver belongs to the class and not to one level, so a single subscription covers the
    // levels that the loop creates one after another.
    LevelCounter() { game::LevelBehaviour::GameOver.Add(*this, &LevelCounter::OnGameOver); }
    ~LevelCounter() { game::LevelBehaviour::GameOver.Remove(*this, &LevelCounter::OnGameOver); }
    LevelCounter(const LevelCounter&) = delete;
    LevelCounter& operator=(const LevelCounter&) = delete;

    int finished = 0;
    int won = 0;

private:
    void OnGameOver(game::LevelBehaviour&, bool succeed) {
        ++finished;
        won += succeed ? 1 : 0;
    }
};

// The scene is loaded only when the project loaded without errors and names a start scene. Any
// other outcome, a missing name included, falls through to the shared report at the end.
bool LoadStartScene(engine::AssetDatabase& database, const fs::path& folder, std::ostream& err) {
    engine::LoadReport report;
    database.LoadProject(report);
    if (!report.HasErrors() && !database.project().startScene.empty()) {
        engine::SceneLoader(database).Load(database.project().startScene, report);
        if (!report.HasErrors()) return true;
    }
    std::string prefix = folder.generic_string();
    // The prefix has to end in a slash to join with what follows it: "assets" becomes "assets/",
    // while "assets/" stays as it is.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    report.Print(err, prefix);
    err << "crushlane: soak: the start scene of " << folder.generic_string() << " does not load\n";
    return false;
}

// The objects all the pools of the scene have made so far.
std::size_t PoolObjectsMade(engine::World& world) {
    std::vector<game::Pool::PoolManager*> managers;
    world.scene().FindAll(managers);
    std::size_t made = 0;
    for (const game::Pool::PoolManager* manager : managers) {
        for (const auto& [name, pool] : manager->EntityItemPools()) made += pool->Ledger().made;
        for (const auto& [name, pool] : manager->SceneObjectPools()) made += pool->Ledger().made;
    }
    return made;
}

// One line per pool; false when a pool has lost track of an object it made.
bool ReportPools(engine::World& world, std::ostream& out) {
    std::vector<game::Pool::PoolManager*> managers;
    world.scene().FindAll(managers);
    bool sound = true;
    std::size_t made = 0;
    // Used for both kinds of pool, so that they share one total and one verdict; a single
    // incomplete ledger turns `sound` false for good.
    auto line = [&](const std::string& name, const game::Pool::PoolLedger& ledger) {
        made += ledger.made;
        sound = sound && ledger.HoldsEverything();
        out << "  pool " << name << ": made " << ledger.made << ", idle " << ledger.idle << ", out " << ledger.out
            << (ledger.HoldsEverything() ? "" : "  <- lost " + std::to_string(ledger.made - ledger.held)) << "\n";
    };
    for (const game::Pool::PoolManager* manager : managers) {
        for (const auto& [name, pool] : manager->EntityItemPools()) line(name, pool->Ledger());
        for (const auto& [name, pool] : manager->SceneObjectPools()) line(name, pool->Ledger());
    }
    out << "pools: " << made << " objects made in all, " << (sound ? "every one held" : "some lost") << "\n";
    return sound;
}

}  // namespace

SoakCommand::SoakCommand(CLI::App& app)
    : command_(app.add_subcommand("soak", "Play many levels headless and check pools, errors and memory")) {
    command_->add_option("--levels", levels_, "Levels to play to their end")->capture_default_str()->check(
        CLI::Range(1, 1000000));
    command_->add_option("--measure-from", measureFrom_, "Level after which memory growth is measured")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    command_->add_option("--seed", seed_, "Seed of the shared random source")->capture_default_str();
    command_->add_option("--win-chance", winChance_, "Chance that the automatic player wins a level")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    command_->add_option("--max-growth-kb", maxGrowthKb_, "Resident memory growth allowed, in KiB")
        ->capture_default_str();
    command_->add_option("--seconds", seconds_,
                         "Stop after this much wall time even if fewer levels were played (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    command_->add_option("--assets", assetsFolder_, "Assets folder to play (default: the game's own)")
        ->type_name("DIR");
}

bool SoakCommand::Selected() const { return command_->parsed(); }

int SoakCommand::Run(std::ostream& out, std::ostream& err) {
    const std::optional<fs::path> folder =
        assetsFolder_.empty() ? SimCommand::DefaultAssetsFolder() : std::optional<fs::path>(assetsFolder_);
    // The test for a missing folder comes first because the second half dereferences it.
    if (!folder || !fs::is_regular_file(*folder / engine::ProjectSettings::FileName)) {
        err << "crushlane: soak: no assets folder to play\n";
        return ExitUsage;
    }
    // Declared before the world so that errors logged while the world and scene are set up count
    // too.
    ErrorCounter errors;
    // Seeded before the world exists, so that random draws made during loading also follow the
    // seed.
    engine::Random::InitState(static_cast<int>(seed_));
    engine::World world;  // fresh in-memory progress: the stored one is left alone
    // Declared after the world, so it is destroyed first and has unsubscribed by the time the
    // world is torn down.
    LevelCounter levels;
    const auto database = std::make_unique<engine::AssetDatabase>(world, *folder);
    if (!LoadStartScene(*database, *folder, err)) return ExitFailed;
    LevelLoopScene::AddAutoPlayer(world, winChance_);

    // A short run still gets a baseline: with 5 levels and a measuring level of 10, it is taken at
    // level 5.
    const int measureFrom = std::min(measureFrom_, levels_);
    long long residentAtStart = 0;
    std::size_t pooledAtStart = 0;
    // Stays -1 when no baseline was taken or the heap is not counted; both the heap line and the
    // heap check below depend on that.
    long long heapAtStart = -1;
    long long residentPeak = 0;
    long long frames = 0;
    // The budget is for the whole run, with one level to spare: 100 levels allow 101 * 36000 =
    // 3636000 frames. The cast keeps the product out of int, which a million levels would
    // overflow.
    const long long frameLimit = static_cast<long long>(levels_ + 1) * FramesPerLevelAtMost;
    const auto startedAt = std::chrono::steady_clock::now();
    const auto outOfTime = [&] {
        return seconds_ > 0 && std::chrono::steady_clock::now() - startedAt >= std::chrono::duration<double>(seconds_);
    };
    bool timedOut = false;
    // The clock is asked last, so `timedOut` becomes true only if levels and frames were both
    // still left. A run that has just played its last level is not marked as cut short.
    while (levels.finished < levels_ && frames < frameLimit && !(timedOut = outOfTime())) {
        const int before = levels.finished;
        // One frame per call, so that the figures are taken right after the frame in which a level
        // ended.
        world.StepFrames(1, FrameSeconds);
        ++frames;
        if (levels.finished == before) continue;
        if (levels.finished == measureFrom) {
            residentAtStart = ResidentKb();
            heapAtStart = LiveHeapKb();
            pooledAtStart = PoolObjectsMade(world);
        }
        // The peak is sampled at level ends from the baseline on, so memory used only while
        // loading or in the middle of a level does not show in it.
        if (levels.finished >= measureFrom) residentPeak = std::max(residentPeak, ResidentKb());
    }
    // The last level is disposed (its objects back in their pools) and the next one created.
    world.StepFrames(5, FrameSeconds);
    const long long residentAtEnd = ResidentKb();
    residentPeak = std::max(residentPeak, residentAtEnd);

    // A run cut short by its time limit is judged on what it played, if that reached the measuring level.
    const bool finished = levels.finished >= levels_ || (timedOut && levels.finished > measureFrom);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
    out << "soak: " << levels.finished << " levels played (" << levels.won << " won) in " << frames << " frames, "
        << static_cast<long long>(wallSeconds) << " s" << (timedOut ? " (time limit)" : "") << "\n";
    const bool poolsSound = ReportPools(world, out);
    const std::size_t pooledAtEnd = PoolObjectsMade(world);
    // The std::min keeps the unsigned subtraction from wrapping: 120 objects at the baseline and
    // 118 at the end print 0.
    out << "pools: " << pooledAtStart << " objects made by level " << measureFrom << ", " << pooledAtEnd
        << " by level " << levels.finished << " (" << pooledAtEnd - std::min(pooledAtEnd, pooledAtStart)
        << " made after level " << measureFrom << ")\n";
    const long long growth = residentAtEnd - residentAtStart;
    out << "memory: resident " << residentAtStart << " KiB after level " << measureFrom << ", " << residentAtEnd
        << " KiB after level " << levels.finished << " (growth " << growth << " KiB, peak " << residentPeak
        << " KiB, allowed " << maxGrowthKb_ << " KiB)\n";
    if (heapAtStart >= 0) {
        out << "memory: live heap " << heapAtStart << " KiB after level " << measureFrom << ", " << LiveHeapKb()
            << " KiB after level " << levels.finished << " (growth " << LiveHeapKb() - heapAtStart << " KiB)\n";
    }
    out << "errors logged: " << errors.count << "\n";
    for (const std::string& message : errors.first) out << "  " << message << "\n";

    bool passed = true;
    // Records a failure without returning, so one run reports all the checks that failed.
    auto fail = [&](const std::string& why) {
        err << "crushlane: soak: " << why << "\n";
        passed = false;
    };
    if (!finished) {
        fail(timedOut ? "the time limit came before level " + std::to_string(measureFrom + 1) + " ended"
                      : "a level did not end: stopped after " + std::to_string(frames) + " frames");
    }
    if (!poolsSound) fail("a pool lost objects it made");
    if (errors.count > 0) fail(std::to_string(errors.count) + " errors logged");
    // Growth equal to the bound still passes, and so does a negative figure, when memory was given
    // back.
    if (growth > maxGrowthKb_) fail("resident memory grew by " + std::to_string(growth) + " KiB");
    if (heapAtStart >= 0 && LiveHeapKb() - heapAtStart > maxGrowthKb_) {
        fail("the live heap grew by " + std::to_string(LiveHeapKb() - heapAtStart) + " KiB");
    }
    if (passed) out << "soak: passed\n";
    return passed ? 0 : 1;
}

}  // namespace crushlane
