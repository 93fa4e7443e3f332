#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/automation/InputScript.h"
#include "app/automation/PointerRecording.h"
#include "app/automation/RunLimits.h"

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace crushlane {

class PointerRecorder;
class PointerReplayer;
class ScriptPlayer;
class TraceRecorder;

// What makes a run observable and repeatable, for the commands that play the game: the trace
// (--trace, --hash-every), the input script (--script), recording and replay (--record,
// --replay) and the run's limits (--levels, --until). A command adds the options, prepares
// before it builds its world, attaches to the world before the first frame, asks after each
// frame whether to stop, and finishes after the last.
class Automation {
public:
    // What the command is about to play, as a recording keeps it.
    struct Setup {
        std::uint32_t seed = 0;
        std::uint64_t contentHash = 0;
        bool builtIn = false;
        std::optional<float> autoPlayerWinChance;
    };

    Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;
    ~Automation();

    // `withScript`: also --script (a command with a script runner of its own leaves it out).
    void AddOptions(CLI::App& command, bool withScript = true);

    // Reads the script and the recording to replay. The exit code for a problem (printed on
    // `err` as "crushlane: COMMAND: ..."), or 0.
    int Prepare(const std::string& command, std::ostream& err);
    // The session to replay, once prepared; its seed, content and player replace the command's.
    const PointerRecording* replay() const { return replay_ ? &*replay_ : nullptr; }
    // The frames a replay plays: its recorded length, or `requested` when the command line asks
    // for fewer (0: not asked), so that a replay can be stopped early, for a screenshot say. A
    // request past the recording's end is noted on `out`: the replay ends with its recording.
    std::uint64_t ReplayLength(std::uint64_t requested, std::ostream& out) const;
    // False, with the reason on `err`, when a replay was recorded on other content.
    bool AcceptsContent(std::uint64_t contentHash, const std::string& contentName, std::ostream& err) const;
    // The stored progress a replay starts from, in memory; none without a replay.
    std::unique_ptr<engine::SettingsStore> ReplayProgress() const;
    bool LimitsLevels() const { return levels_ > 0 || until_ != "any"; }

    // Notes the stored progress the run starts from, for a recording; called once the world is
    // made, before the scene loads (which may already write progress).
    void NoteStartProgress(engine::World& world);
    // Opens the trace and adds the recorders and players to the world; false, with the reason on
    // `err`, when the trace cannot be written.
    bool Attach(engine::World& world, const Setup& setup, std::ostream& err);
    // Queues the input of the first frame.
    void Begin();
    // Before each frame: the length of the frame to step (a replay's own, else `fixedSeconds`);
    // a replay also sets the time scale it had.
    double BeforeFrame(engine::World& world, double fixedSeconds);
    // After each frame: the run has reached its limit or its script has failed.
    bool ShouldStop() const;
    // Writes the trace and the recording out, reports a failed script and lets go of the world;
    // the exit code. Called while the world still exists.
    int Finish(std::uint64_t framesRun, std::ostream& err);

private:
    std::string command_;
    std::string traceFile_;
    int hashEvery_ = 0;
    std::string scriptFile_;
    std::string recordFile_;
    std::string replayFile_;
    int levels_ = 0;
    std::string until_ = "any";

    std::optional<InputScript> script_;
    std::optional<PointerRecording> replay_;
    Setup setup_;
    std::vector<std::pair<std::string, int>> startProgress_;
    std::FILE* traceStream_ = nullptr;
    std::unique_ptr<TraceRecorder> trace_;
    std::unique_ptr<RunLimits> limits_;
    ScriptPlayer* scriptPlayer_ = nullptr;      // systems of the attached world
    PointerRecorder* pointerRecorder_ = nullptr;
    PointerReplayer* replayer_ = nullptr;
    std::uint64_t framesBegun_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace crushlane
