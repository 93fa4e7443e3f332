/*
 * Plays a batch of seeded runs in child processes and gathers their results into one report. Run
 * turns the options into levels and skills, Plan expands them into a flat job list, and PlayAll
 * keeps a bounded number of workers busy until the list is done. Each worker is this same
 * executable started with the arguments from SimArguments, and it hands its result back through a
 * JSON file in a scratch folder. The index of a job in the list ties together its process id,
 * result file and log. The report is written only after every run has succeeded.
 */
#include "app/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

// POSIX leaves the declaration of environ to the program; passing it to posix_spawn gives each
// worker this process's environment.
extern char** environ;

namespace crushlane {

namespace fs = std::filesystem;

namespace {

constexpr int ProgressWidth = 40;

// A file that cannot be opened reads as an empty string, so a caller sees no difference between a
// missing and an empty file.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DrawProgress(std::ostream& err, std::size_t done, std::size_t total, double seconds) {
    // Integer division rounds down, so the bar fills only when the last run is done: 5 of 20 gives
    // 5 * 40 / 20 = 10 filled cells. A total of zero draws a full bar instead of dividing by zero.
    const std::size_t filled = total ? done * ProgressWidth / total : ProgressWidth;
    // The carriage return without a newline redraws the bar over itself, which is why PlayAll
    // starts its error messages with a newline and ends with one.
    err << "\r[" << std::string(filled, '#') << std::string(ProgressWidth - filled, '.') << "] " << done << "/" << total
        << " runs, " << std::fixed << std::setprecision(0) << seconds << " s" << std::flush;
}

std::optional<BalanceRun> ReadRun(const fs::path& file, float skill) {
    // The last argument turns parse exceptions off: bad JSON, including the empty text of a
    // missing file, comes back as a discarded value and ends as nullopt. A key that is absent from
    // a valid object takes the default given below.
    const nlohmann::json result = nlohmann::json::parse(ReadAll(file), nullptr, false);
    if (result.is_discarded() || !result.is_object()) return std::nullopt;
    BalanceRun run;
    run.skill = skill;
    run.level = result.value("level", 0);
    run.name = result.value("name", std::string());
    run.finished = result.value("finished", false);
    run.won = result.value("won", false);
    run.seconds = result.value("seconds", 0.0);
    run.coinsEarned = result.value("coinsEarned", 0LL);
    run.coinsSpent = result.value("coinsSpent", 0LL);
    run.kills = result.value("kills", 0);
    run.purchases = result.value("purchases", 0);
    run.merges = result.value("merges", 0);
    run.topVehicleLevel = result.value("topVehicleLevel", 0);
    return run;
}

fs::path OwnBinary() {
    std::error_code error;
    // On Linux this link names the running executable, so the workers run the same program as
    // their parent, wherever it was started from.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path("crushlane") : self;
}

}  // namespace

// The options are bound to the members by reference, so parsing writes straight into them and this
// object must stay where it is while the app can still parse. capture_default_str shows the value
// a member holds at that moment, which the initialisers in the class have already set. --jobs
// shows none, because its 0 only stands for "use the cores".
BalanceCommand::BalanceCommand(CLI::App& app)
    : command_(app.add_subcommand("balance", "Play levels many times headless and report how hard each is")) {
    command_->add_option("--runs", runs_, "Seeded runs per level and skill")->capture_default_str()->check(CLI::Range(1, 100000));
    command_->add_option("--levels", levels_, "Levels to play, A-B or A")->capture_default_str();
    command_->add_option("--skill", skills_, "Skills of the automatic player, 0 to 1 (several allowed)")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    command_->add_option("--jobs", jobs_, "Worker processes (default: the cores)")->check(CLI::Range(1, 1024));
    command_->add_option("--out", out_, "Folder for report.json, report.md and the plots")->capture_default_str();
    command_->add_option("--seed", seed_, "First seed; each run's seed follows from it")->capture_default_str();
    command_->add_option("--frame-limit", frameLimit_, "Frames after which a run without an outcome is given up")
        ->capture_default_str()
        ->check(CLI::Range(60, 100000000));
    command_->add_option("--assets", assetsFolder_, "Assets folder to play (default: the game's own)")->type_name("DIR");
    command_->add_flag("--quiet", quiet_, "No progress bar");
}

bool BalanceCommand::Selected() const { return command_->parsed(); }

std::optional<std::vector<int>> BalanceCommand::ParseLevels(const std::string& text) {
    std::vector<int> levels;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        int first = 0;
        int last = 0;
        char dash = 0;
        // Each part is read as number, dash, number: "10-14" gives first 10 and last 14, while "7"
        // ends after the first number and becomes the range 7 to 7. An empty part, as in "1,,2",
        // fails on the first number and rejects the whole text.
        std::istringstream in(part);
        if (!(in >> first) || first < 1) return std::nullopt;
        if (in >> dash) {
            if (dash != '-' || !(in >> last) || last < first) return std::nullopt;
        } else {
            last = first;
        }
        if (in >> dash) return std::nullopt;  // trailing text
        for (int level = first; level <= last; ++level) {
            // Overlapping ranges add a level once, at its first place: "3,1-4" gives 3, 1, 2, 4.
            if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
        }
    }
    if (levels.empty()) return std::nullopt;
    return levels;
}

std::vector<BalanceCommand::Job> BalanceCommand::Plan(const std::vector<int>& levels, const std::vector<float>& skills,
                                                      int runs, std::uint32_t baseSeed) {
    std::vector<Job> jobs;
    for (const int level : levels) {
        for (const float skill : skills) {
            const auto skillPermille = static_cast<std::uint32_t>(std::lround(skill * 1000.0f));
            for (int run = 0; run < runs; ++run) {
                // Unsigned arithmetic, so large values wrap around instead of overflowing. With
                // base seed 1, level 3, skill 0.5 and run 2 the seed is 1 + 15838 + 3000009 +
                // 52364500 = 55380348.
                const std::uint32_t seed = baseSeed + static_cast<std::uint32_t>(run) * 7919u +
                                           static_cast<std::uint32_t>(level) * 1000003u + skillPermille * 104729u;
                jobs.push_back({level, skill, run, seed});
            }
        }
    }
    return jobs;
}

std::vector<std::string> BalanceCommand::SimArguments(const Job& job, const fs::path& resultFile) const {
    std::ostringstream skill;
    // The default float format drops trailing zeros, so 0.25 is passed as "0.25".
    skill << std::setprecision(6) << job.skill;
    std::vector<std::string> args{OwnBinary().string(), "sim",          "--level",  std::to_string(job.level),
                                  "--skill",            skill.str(),    "--seed",   std::to_string(job.seed),
                                  "--win-chance",       "1",            "--levels", "1",
                                  "--frames",           std::to_string(frameLimit_), "--result", resultFile.string()};
    if (!assetsFolder_.empty()) {
        args.push_back("--assets");
        args.push_back(assetsFolder_);
    }
    return args;
}

bool BalanceCommand::PlayAll(const std::vector<Job>& jobs, const fs::path& scratch, BalanceReport& report,
                             std::ostream& err) const {
    // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed
    // for the loop to start anything.
    const int workers = jobs_ > 0 ? jobs_ : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    std::size_t done = 0;
    bool failed = false;
    const auto start = std::chrono::steady_clock::now();
    const auto resultOf = [&](std::size_t index) { return scratch / ("run_" + std::to_string(index) + ".json"); };
    const auto logOf = [&](std::size_t index) { return scratch / ("run_" + std::to_string(index) + ".log"); };
    // After a failure no new job starts, but the loop goes on until the workers already running
    // have ended, so Run does not remove the scratch folder under them.
    while ((next < jobs.size() && !failed) || !running.empty()) {
        while (!failed && next < jobs.size() && static_cast<int>(running.size()) < workers) {
            std::vector<std::string> args = SimArguments(jobs[next], resultOf(next));
            std::vector<char*> raw;
            // The raw pointers point into args, so args must not change or go away before
            // posix_spawn returns. The null pointer marks the end of the list.
            for (std::string& arg : args) raw.push_back(arg.data());
            raw.push_back(nullptr);
            const std::string log = logOf(next).string();
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            // Only the error stream is kept, one log per run, so that a failed run can show what
            // it said without parallel workers mixing their text on the terminal.
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            pid_t pid = 0;
            const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) {
                err << "\ncrushlane: balance: cannot start " << raw[0] << "\n";
                failed = true;
                break;
            }
            running[pid] = next++;
        }
        // Reached when a start failed and no worker is left; there is then no child to wait for.
        if (running.empty()) break;
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        const auto found = running.find(ended);
        // An interrupted wait returns -1, which is no key of the map, so the loop simply waits
        // again.
        if (found == running.end()) continue;
        const std::size_t index = found->second;
        running.erase(found);
        const Job& job = jobs[index];
        // A result file counts only when its worker exited by itself with status 0; a worker
        // killed by a signal fails like one with another status.
        const std::optional<BalanceRun> run =
            WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ReadRun(resultOf(index), job.skill) : std::nullopt;
        if (!run) {
            err << "\ncrushlane: balance: the run of level " << job.level << " at skill " << job.skill << " (seed "
                << job.seed << ") failed:\n" << ReadAll(logOf(index));
            failed = true;
            continue;
        }
        BalanceRun counted = *run;
        // The run is filed under the level that was asked for, whatever number the result file
        // gives.
        counted.level = job.level;
        report.Add(counted);
        ++done;
        if (!quiet_) {
            DrawProgress(err, done, jobs.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    if (!quiet_) err << "\n";
    return !failed;
}

int BalanceCommand::Run(std::ostream& out, std::ostream& err) {
    const std::optional<std::vector<int>> levels = ParseLevels(levels_);
    if (!levels) {
        err << "crushlane: balance: --levels: expected ranges A-B or levels A, separated by commas, with 1 <= A <= B, got '" << levels_ << "'\n";
        return ExitUsage;
    }
    std::vector<float> skills = skills_;
    std::sort(skills.begin(), skills.end());
    // unique removes only neighbours that are equal, hence the sort before it. A skill given twice
    // would otherwise play the same seeds twice.
    skills.erase(std::unique(skills.begin(), skills.end()), skills.end());

    std::error_code error;
    // The process id keeps the folders of commands running at the same time apart.
    const fs::path scratch = fs::temp_directory_path(error) / ("crushlane-balance-" + std::to_string(getpid()));
    fs::create_directories(scratch, error);
    if (error) {
        err << "crushlane: balance: cannot make a scratch folder: " << error.message() << "\n";
        return ExitFailed;
    }
    const std::vector<Job> jobs = Plan(*levels, skills, runs_, seed_);
    BalanceReport report(*levels, skills, runs_);
    const auto start = std::chrono::steady_clock::now();
    const bool played = PlayAll(jobs, scratch, report, err);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The result of the removal is not looked at: by now the results are in the report and the
    // logs of failed runs have been printed.
    fs::remove_all(scratch, error);
    if (!played) return ExitFailed;

    std::string problem;
    if (!report.Write(out_, problem)) {
        err << "crushlane: balance: " << problem << "\n";
        return ExitFailed;
    }
    out << jobs.size() << " runs in " << std::fixed << std::setprecision(1) << seconds << " s ("
        << std::setprecision(2) << (seconds > 0.0 ? jobs.size() / seconds : 0.0) << " runs per second); report in "
        << out_ << "\n";
    return 0;
}

}  // namespace crushlane
