/*
 * Finds the assets folder, loads and checks everything in it, and turns the result into printed
 * lines and an exit code. Run settles the folder first, then either does one check itself or hands
 * over to Watch, which polls a ValidateWatch until it is interrupted or out of polls. Check is the
 * same load-and-report step for callers that need only the counts, as ValidateWatch does. Problem
 * lines go to `out`, while summaries and refusals go to `err`, so the two can be redirected apart.
 */
#include "app/ValidateCommand.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <system_error>
#include <thread>

#include "app/ValidateWatch.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/SceneWriter.h"
#include "engine/time/World.h"

namespace crushlane {

namespace fs = std::filesystem;

namespace {

// A signal handler may do very little safely; writing a volatile sig_atomic_t is allowed, so the
// handler only sets this flag and the loops below read it.
volatile std::sig_atomic_t interrupted = 0;
extern "C" void OnInterrupt(int) { interrupted = 1; }

// Ctrl-C (or a kill) ends a watch between two polls, so its last lines are out whole.
class InterruptCatcher {
public:
    InterruptCatcher() {
        // Cleared before the handlers go in: an interrupt left from an earlier watch must not end
        // this one, and one that comes right after installing must not be wiped out.
        interrupted = 0;
        previousInt_ = std::signal(SIGINT, OnInterrupt);
        previousTerm_ = std::signal(SIGTERM, OnInterrupt);
    }
    // A copy would put the previous handlers back a second time, perhaps over ones installed
    // since.
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;
    ~InterruptCatcher() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    static bool Caught() { return interrupted != 0; }

private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

// Sleeps in short steps, so that an interrupt is answered at once.
void Pause(int milliseconds) {
    constexpr int Step = 20;
    // 250 ms becomes twelve sleeps of 20 and a last one of 10. One long sleep could run to its end
    // even after the signal had been handled.
    for (int slept = 0; slept < milliseconds && !InterruptCatcher::Caught(); slept += Step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(Step, milliseconds - slept)));
    }
}
}  // namespace

ValidateCommand::ValidateCommand(CLI::App& app)
    : command_(app.add_subcommand("validate", "Check the game's assets: every file loads and the data rules hold")) {
    // CLI11 keeps references to these fields and fills them while parsing, so this object must
    // stay at its address until parsing is over.
    command_->add_option("DIR", folder_, "Assets folder (default: the game's own, found from here or from the binary)")
        ->type_name("DIR");
    command_->add_option("--dump", dumpFile_, "Also write the start scene, as loaded, to FILE")->type_name("FILE");
    command_->add_flag("--all", all_, "Print every problem, also those that only follow from another one");
    command_->add_flag("--watch", watch_, "Check again after every save and print what changed, until interrupted");
    command_->add_option("--interval", intervalMs_, "With --watch: milliseconds between two looks at the folder")
        ->type_name("MS")
        ->capture_default_str()
        ->check(CLI::Range(1, 60000));
    command_->add_option("--polls", polls_, "With --watch: stop after N looks at the folder (0: until interrupted)")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000000));
}

bool ValidateCommand::Selected() const { return command_->parsed(); }

std::optional<fs::path> ValidateCommand::FindAssetsFolder(const fs::path& start) {
    std::error_code error;
    // A relative start such as "." has no parent to climb to, so the path is made absolute first.
    fs::path current = fs::absolute(start, error);
    if (error) return std::nullopt;
    while (true) {
        const fs::path candidate = current / "assets";
        // A folder that cannot be read counts as not holding the file, and the search goes on
        // upwards.
        if (fs::is_regular_file(candidate / engine::ProjectSettings::FileName, error)) return candidate;
        // The parent of the root is the root itself; without the second test the loop would never
        // end there.
        if (!current.has_parent_path() || current.parent_path() == current) return std::nullopt;
        current = current.parent_path();
    }
}

std::optional<fs::path> ValidateCommand::AssetsFolder() const {
    // A DIR given by hand is taken as it stands, with no search and no look for project.json; Run
    // only checks that it is a folder.
    if (!folder_.empty()) return fs::path(folder_);
    if (auto found = FindAssetsFolder(fs::current_path())) return found;
    // Run from elsewhere, the binary still sits in a build folder inside the source tree.
    std::error_code error;
    // On Linux this link names the running executable. Where it cannot be read, the search ends
    // without a folder.
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    if (!error) return FindAssetsFolder(binary.parent_path());
    return std::nullopt;
}

std::string ValidateCommand::FilePrefix(const fs::path& folder) {
    std::string prefix = folder.generic_string();
    // "game/assets" becomes "game/assets/", and a path that already ends in a slash stays as it
    // is. An empty one stays empty, since a lone slash would mean the root.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return prefix;
}

ValidateCommand::Outcome ValidateCommand::Check(const fs::path& folder, std::ostream& out) {
    // Each object is built on the ones before it, and they are destroyed in reverse, the world
    // last. Keep this order.
    engine::World world;
    engine::LoadReport report;
    engine::AssetDatabase database(world, folder);
    engine::AssetValidator validator(database);
    validator.Run(report);
    report.Print(out, FilePrefix(folder));
    // Only two counts and a flag leave here, so nothing returned depends on the world that ends
    // with this call.
    return Outcome{validator.FilesChecked(), report.Count(), report.HasErrors()};
}

int ValidateCommand::Watch(const fs::path& folder, std::ostream& out, std::ostream& err) const {
    const InterruptCatcher interrupts;
    err << "crushlane: validate: watching " << folder.generic_string() << " (Ctrl-C stops)\n" << std::flush;
    ValidateWatch watch(folder);
    for (int poll = 0; !InterruptCatcher::Caught() && (polls_ == 0 || poll < polls_); ++poll) {
        // The first look comes without a pause. With --polls 3 there are three looks and two
        // pauses.
        if (poll > 0) Pause(intervalMs_);
        if (watch.Poll(out, err)) {
            // Without the flush, a reader at the other end of a pipe could wait long after the
            // check for its lines.
            out.flush();
            err.flush();
        }
    }
    // Only the last check counts: a watch that began with problems and ended with none exits 0.
    return watch.problems().empty() ? 0 : ExitFailed;
}

int ValidateCommand::Run(std::ostream& out, std::ostream& err) {
    const std::string prefix = "crushlane: validate: ";
    const std::optional<fs::path> folder = AssetsFolder();
    if (!folder) {
        err << prefix << "no assets folder found (one holding project.json); give it as DIR\n";
        return ExitUsage;
    }
    std::error_code error;
    // With the error code passed in, a missing or unreadable path gives false instead of throwing.
    if (!fs::is_directory(*folder, error)) {
        err << prefix << folder->string() << " is not a folder\n";
        return ExitUsage;
    }

    if (watch_) {
        if (!dumpFile_.empty()) {
            err << prefix << "--dump writes one check's start scene; it does not go with --watch\n";
            return ExitUsage;
        }
        return Watch(*folder, out, err);
    }

    // The same steps as Check, kept in this scope because the dump and the summary below still
    // need the database, the validator and the report.
    engine::World world;
    engine::LoadReport report;
    engine::AssetDatabase database(world, *folder);
    engine::AssetValidator validator(database);
    validator.Run(report);

    report.Print(out, FilePrefix(*folder),
                 all_ ? engine::LoadReport::FollowUps::All : engine::LoadReport::FollowUps::Fold);

    int exitCode = report.HasErrors() ? ExitFailed : 0;
    if (!dumpFile_.empty()) {
        const std::string& start = database.project().startScene;
        const auto scene = std::find_if(validator.Scenes().begin(), validator.Scenes().end(),
                                        [&](const engine::StagedScene& staged) { return staged.path() == start; });
        // No start scene named, or one that is not among the staged scenes: both fail the command,
        // even when the check itself found no errors.
        if (start.empty() || scene == validator.Scenes().end()) {
            err << prefix << "--dump: the project has no start scene that loads\n";
            exitCode = ExitFailed;
        } else {
            engine::SceneWriter writer(&database);
            const std::string text = engine::SceneWriter::ToText(writer.Write(scene->roots(), start));
            std::ofstream file(dumpFile_, std::ios::binary | std::ios::trunc);
            file << text;
            // Buffered text may reach the file only now, so the flush must come before the test. A
            // failed open leaves the stream failed too, and the one test covers both.
            file.flush();
            if (!file) {
                err << prefix << "--dump: cannot write " << dumpFile_ << "\n";
                exitCode = ExitFailed;
            }
            for (const std::string& problem : writer.problems()) err << prefix << "--dump: " << problem << "\n";
        }
    }

    err << prefix << validator.FilesChecked() << " files checked, " << report.Count()
        << (report.Count() == 1 ? " problem" : " problems");
    const std::size_t followUps = report.FollowUpCount();
    // With 12 files, a count of 3 and 2 follow-ups the line reads "12 files checked, 3 problems (2
    // follow from the others; --all lists every one)".
    if (followUps > 0) {
        err << " (" << followUps << (followUps == 1 ? " follows" : " follow") << " from the others"
            << (all_ ? ")" : "; --all lists every one)");
    }
    err << "\n";
    return exitCode;
}

}  // namespace crushlane
