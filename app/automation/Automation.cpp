/*
 * Reads the automation options, loads the script or recording they name, and ties the players,
 * recorders and limits to a world for one run. Prepare fills script_ and replay_, and Attach turns
 * them into systems of the world. BeforeFrame and ShouldStop then steer the frame loop, and Finish
 * collects what was recorded and drops every pointer into the world. Without any of the options
 * these steps do next to nothing, so a command can call them unconditionally.
 */
#include "app/automation/Automation.h"

#include <iomanip>
#include <sstream>

#include "app/Command.h"
#include "app/automation/PointerRecorder.h"
#include "app/automation/PointerReplayer.h"
#include "app/automation/ScriptPlayer.h"
#include "app/automation/TraceRecorder.h"
#include "engine/scene/Screen.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"

namespace crushlane {

namespace {


// Padded to 16 digits, the full width of 64 bits: 255 gives 00000000000000ff.
std::string Hex(std::uint64_t value) {
    std::ostringstream text;
    text << std::hex << std::setw(16) << std::setfill('0') << value;
    return text.str();
}

// The option accepts only "won" and "lost", so Any stands for the option not being given.
RunLimits::Until UntilFrom(const std::string& text) {
    if (text == "won") return RunLimits::Until::Won;
    if (text == "lost") return RunLimits::Until::Lost;
    return RunLimits::Until::Any;
}

}  // namespace

Automation::Automation() = default;

Automation::~Automation() {
    // The recorder writes what is left while the file is still open.
    trace_.reset();
    if (traceStream_) std::fclose(traceStream_);
}

void Automation::AddOptions(CLI::App& command, bool withScript) {
    command.add_option("--trace", traceFile_, "Write what happens, one JSON object a line, to FILE (docs/trace.md)")
        ->type_name("FILE");
    command.add_option("--hash-every", hashEvery_, "With --trace: a checksum of the game's state every N frames")
        ->check(CLI::Range(1, 100000000));
    command.add_option("--record", recordFile_, "Record the seed, the content and every pointer event to FILE")
        ->type_name("FILE");
    // Kept so that --script can exclude it: both would drive the pointer in the same run, so the
    // parser refuses the pair.
    auto* replay = command.add_option("--replay", replayFile_, "Play a recorded session back")->type_name("FILE");
    if (withScript) {
        command.add_option("--script", scriptFile_, "Play the pointer actions of an input script (docs/trace.md)")
            ->type_name("FILE")
            ->excludes(replay);
    }
    command.add_option("--levels", levels_, "Stop after N levels have ended")->check(CLI::Range(1, 1000000));
    command.add_option("--until", until_, "Stop when a level is won or lost")
        ->check(CLI::IsMember({"won", "lost"}))
        ->type_name("won|lost");
}

// Stops at the first problem. An option that was not given leaves its file name empty and its
// optional unset, and the later steps go by those optionals.
int Automation::Prepare(const std::string& command, std::ostream& err) {
    command_ = command;
    std::string error;
    if (!scriptFile_.empty()) {
        script_ = InputScript::Load(scriptFile_, error);
        if (!script_) {
            err << "crushlane: " << command_ << ": --script " << error << "\n";
            return ExitUsage;
        }
    }
    if (!replayFile_.empty()) {
        replay_ = PointerRecording::Load(replayFile_, error);
        if (!replay_) {
            err << "crushlane: " << command_ << ": --replay " << error << "\n";
            return ExitUsage;
        }
    }
    // 0 means the option was not given, since its range starts at 1. The checksums are written
    // into the trace, so they need one.
    if (hashEvery_ > 0 && traceFile_.empty()) {
        err << "crushlane: " << command_ << ": --hash-every needs --trace FILE\n";
        return ExitUsage;
    }
    return 0;
}

bool Automation::AcceptsContent(std::uint64_t contentHash, const std::string& contentName, std::ostream& err) const {
    // Without a replay there is nothing to compare, and all content is accepted.
    if (!replay_ || replay_->contentHash == contentHash) return true;
    err << "crushlane: " << command_ << ": --replay " << replayFile_ << " was recorded on other content (content "
        << Hex(replay_->contentHash) << "); " << contentName << " is content " << Hex(contentHash)
        << ". A session plays back only on the content it was recorded on.\n";
    return false;
}

std::uint64_t Automation::ReplayLength(std::uint64_t requested, std::ostream& out) const {
    if (!replay_) return requested;
    // For a recording of 600 frames, a request of 0 gives 600, 200 gives 200, and 900 gives 600
    // with the note.
    if (requested == 0) return replay_->frames;
    if (requested > replay_->frames) {
        out << command_ << ": --replay " << replayFile_ << " lasts " << replay_->frames << " frames; it ends there, before --frames "
            << requested << "\n";
        return replay_->frames;
    }
    return requested;
}

std::unique_ptr<engine::SettingsStore> Automation::ReplayProgress() const {
    if (!replay_) return nullptr;
    // Each call fills a new store that the caller owns, so a replay starts from the recorded
    // progress and not from what this machine has stored.
    auto store = std::make_unique<engine::SettingsStore>(engine::SettingsStore::InMemory());
    for (const auto& [key, value] : replay_->progress) store->SetInt(key, value);
    return store;
}

void Automation::NoteStartProgress(engine::World& world) {
    startProgress_ = world.Settings().All();
}

bool Automation::Attach(engine::World& world, const Setup& setup, std::ostream& err) {
    setup_ = setup;
    // The recorded size must be set before the size is read below, so that recording a replay
    // again keeps the size it was played at.
    if (replay_) engine::Screen::SetSize(replay_->screenWidth, replay_->screenHeight);
    screenWidth_ = engine::Screen::width();
    screenHeight_ = engine::Screen::height();
    if (!traceFile_.empty()) {
        // The file is opened and closed by this class; the trace recorder only writes to it. An
        // existing file is emptied here.
        traceStream_ = std::fopen(traceFile_.c_str(), "wb");
        if (!traceStream_) {
            err << "crushlane: " << command_ << ": --trace " << traceFile_ << ": cannot be written\n";
            return false;
        }
        trace_ = std::make_unique<TraceRecorder>(world, traceStream_,
                                                 TraceRecorder::Options{setup.seed, setup.contentHash, hashEvery_});
    }
    limits_ = std::make_unique<RunLimits>(levels_, UntilFrom(until_));
    // Scripted and replayed presses reach the screen's buttons as a finger's would.
    if (script_ || replay_ || !recordFile_.empty()) engine::UIInput::Of(world);
    // The script is moved out, so script_ still tests as set afterwards but its content is gone:
    // attach only once after each Prepare. The recording stays, since BeforeFrame reads its frame
    // times.
    if (script_) scriptPlayer_ = &ScriptPlayer::Add(world, std::move(*script_));
    if (replay_) replayer_ = &PointerReplayer::Add(world, replay_->events);
    if (!recordFile_.empty()) pointerRecorder_ = &PointerRecorder::Add(world);
    return true;
}

void Automation::Begin() {
    if (scriptPlayer_) scriptPlayer_->Begin();
    if (replayer_) replayer_->Begin();
}

double Automation::BeforeFrame(engine::World& world, double fixedSeconds) {
    // Counts from 0 and goes up on every call, so this must be called exactly once for each frame
    // or the replay's times shift against its events.
    const std::uint64_t frame = framesBegun_++;
    // A frame beyond the recorded times gets the fixed length, as in a run without a replay.
    if (!replay_ || frame >= replay_->frameTimes.size()) return fixedSeconds;
    const PointerRecording::FrameTime& time = replay_->frameTimes[frame];
    if (world.clock().timeScale != time.timeScale) world.SetTimeScale(time.timeScale);
    return time.seconds;
}

bool Automation::ShouldStop() const {
    // The limits exist only between Attach and Finish, hence the null test.
    return (limits_ && limits_->Reached()) || (scriptPlayer_ && scriptPlayer_->Failed());
}

// Each part is tried even when an earlier one failed, so a failed script still leaves its
// recording and trace behind. One failure is enough for ExitFailed.
int Automation::Finish(std::uint64_t framesRun, std::ostream& err) {
    int exitCode = 0;
    if (scriptPlayer_ && scriptPlayer_->Failed()) {
        err << "crushlane: " << command_ << ": --script " << scriptPlayer_->error() << "\n";
        exitCode = ExitFailed;
    }
    if (pointerRecorder_) {
        PointerRecording recording;
        // The start values come from Attach and NoteStartProgress and not from the world as it is
        // now, because play may have changed the progress since.
        recording.seed = setup_.seed;
        recording.contentHash = setup_.contentHash;
        recording.builtIn = setup_.builtIn;
        recording.screenWidth = screenWidth_;
        recording.screenHeight = screenHeight_;
        recording.autoPlayerWinChance = setup_.autoPlayerWinChance;
        recording.frames = framesRun;
        recording.progress = startProgress_;
        recording.events = pointerRecorder_->events();
        recording.frameTimes = pointerRecorder_->FrameTimes();
        std::string error;
        if (!recording.Save(recordFile_, error)) {
            err << "crushlane: " << command_ << ": --record " << error << "\n";
            exitCode = ExitFailed;
        }
    }
    // Write errors can surface as late as this, for instance on a full disk, though the file
    // opened well.
    if (trace_ && !trace_->Finish()) {
        err << "crushlane: " << command_ << ": --trace " << traceFile_ << ": cannot be written\n";
        exitCode = ExitFailed;
    }
    // What belongs to the world goes with it.
    trace_.reset();
    limits_.reset();
    // These point at systems the world owns and would dangle once it is gone. Nulling them also
    // makes ShouldStop answer false from here on.
    scriptPlayer_ = nullptr;
    pointerRecorder_ = nullptr;
    replayer_ = nullptr;
    return exitCode;
}

}  // namespace crushlane
