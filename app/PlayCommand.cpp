/*
 * Runs the game in a window, from the command line to the exit code. Run first refuses what cannot
 * work, then opens the window, seeds the random source, makes the world and its renderer, loads
 * the start scene and hands everything to a play session. The automation object joins in at
 * several points of this order to record or replay, and a replay overrides the size, the seed, the
 * stored progress and the frame times. The session reaches back through callbacks for the frame
 * time, the stop signal and reloads.
 */
#include "app/PlayCommand.h"

#include <chrono>
#include <memory>

#include "app/HotReload.h"
#include "app/PlayStatus.h"
#include "app/LevelLoopScene.h"
#include "app/SimCommand.h"
#include "app/automation/ContentHash.h"
#include "app/StartScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/LayerMask.h"
#include "engine/random/Random.h"
#include "engine/scene/PointerScript.h"
#include "engine/scene/Screen.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "render/LogHistory.h"
#include "render/PlaySession.h"
#include "render/RenderSystem.h"
#include "render/Window.h"

namespace crushlane {

namespace fs = std::filesystem;

// The options are bound to the members, which hold their values once the command line is parsed;
// CLI11 keeps references to them, so this object must outlive the parsing.
PlayCommand::PlayCommand(CLI::App& app, const AppOptions& options)
    : options_(options), command_(app.add_subcommand("play", "Play the game in a window")) {
    command_->add_option("--frames", frames_, "Stop by itself after N frames of 1/60 s (0: play until quit)")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000000));
    command_->add_option("--screenshot", screenshot_, "After the last of --frames, write the picture to FILE (PNG)")
        ->type_name("FILE");
    command_->add_option("--size", size_, "Window size in pixels")->type_name("WxH")->capture_default_str();
    command_->add_flag("--fullscreen", fullscreen_, "Start in fullscreen (F11 toggles)");
    command_->add_flag("--inspector", inspector_, "Start with the inspector open (F1 toggles)");
    command_->add_flag("--overlay", overlay_, "Start with the frame-time overlay on (F3 toggles)");
    command_->add_option("--inspect", inspect_, "Open the inspector on the first object of this name")->type_name("NAME");
    command_->add_option("--seed", seed_, "Seed of the shared random source (default: from the clock)");
    command_->add_option("--assets", assetsFolder_, "Assets folder whose start scene is played (default: the game's own)")
        ->type_name("DIR");
    command_->add_flag("--watch", watch_, "Rebuild the game from its assets folder whenever a file of it is saved");
    automation_.AddOptions(*command_, true);
}

bool PlayCommand::Selected() const { return command_->parsed(); }

// Reads a size such as 540x960, with a small or capital x, and gives nothing unless both sides are
// whole numbers from 1 to 16384.
std::optional<std::pair<int, int>> PlayCommand::ParseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    // Refuses a text without an x, without a width (x960) or without a height (540x).
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    try {
        std::size_t usedWidth = 0;
        std::size_t usedHeight = 0;
        const int width = std::stoi(text.substr(0, x), &usedWidth);
        const int height = std::stoi(text.substr(x + 1), &usedHeight);
        // stoi stops at the first character that is not a digit, so the used lengths must match:
        // 540x96a reads a height of 96 from 2 characters out of 3 and is refused.
        if (usedWidth != x || usedHeight != text.size() - x - 1 || width < 1 || height < 1 || width > 16384 ||
            height > 16384) {
            return std::nullopt;
        }
        return std::pair{width, height};
    } catch (const std::exception&) {
        // stoi throws when there is no number to read or it does not fit an int.
        return std::nullopt;
    }
}

std::string PlayCommand::NoDisplayLine(const std::string& why) {
    return "crushlane: play: " + why +
           "; on a machine without a screen run `xvfb-run -a scripts/play`, or play headless with `crushlane sim`";
}

// The checks that need no window come first, so a wrong command line is reported even on a machine
// without a screen.
int PlayCommand::Run(std::ostream& out, std::ostream& err) {
    // Must come before the replay is asked for; a result other than 0 is passed on as the exit
    // code.
    if (const int problem = automation_.Prepare("play", err)) return problem;
    const PointerRecording* replay = automation_.replay();
    // A replay is watched at the size it was played at, so that its points land where they did.
    if (replay) size_ = std::to_string(replay->screenWidth) + "x" + std::to_string(replay->screenHeight);
    // A replay's size goes through the same check, so a recording with a size out of range ends
    // here too.
    const auto size = ParseSize(size_);
    if (!size) {
        err << "crushlane: play: --size " << size_ << " is not a size like 540x960\n";
        return ExitUsage;
    }
    // With 0 frames the game runs until it is quit and has no last frame to take a picture of; a
    // replay brings its own length.
    if (!screenshot_.empty() && frames_ == 0 && !replay) {
        err << "crushlane: play: --screenshot needs --frames N (or --replay), the frame to take it at\n";
        return ExitUsage;
    }
    // A session that changes its content as it runs cannot be played back.
    if (watch_ && (replay || command_->count("--record") > 0)) {
        err << "crushlane: play: --watch does not go with --record or --replay: a reloaded game cannot be played back\n";
        return ExitUsage;
    }
    std::optional<fs::path> folder;
    if (!assetsFolder_.empty()) {
        // A folder given by name is used as it is: when it holds no project, the default one is
        // not tried in its place.
        folder = fs::path(assetsFolder_);
    } else {
        folder = SimCommand::DefaultAssetsFolder();
    }
    if (!folder || !StartScene::HoldsProject(*folder)) {
        err << "crushlane: play: no assets folder found" << (assetsFolder_.empty() ? "" : " at " + assetsFolder_) << "\n";
        return ExitUsage;
    }
    // Worked out once, before anything is loaded: the same value is checked against a replay here
    // and handed to the automation below.
    const std::uint64_t content = ContentHash::OfFolder(*folder);
    if (!automation_.AcceptsContent(content, folder->generic_string(), err)) return ExitFailed;
    std::string why;
    if (!render::Window::DisplayAvailable(why)) {
        err << NoDisplayLine(why) << "\n";
        return ExitFailed;
    }

    render::WindowOptions windowOptions;
    windowOptions.width = size->first;
    windowOptions.height = size->second;
    windowOptions.fullscreen = fullscreen_;
    // Declared before the world, so it is destroyed after the world and the renderer in it.
    std::unique_ptr<render::Window> window;
    // Opening the window can still fail after the display check passed, and is reported with the
    // same hint.
    try {
        window = std::make_unique<render::Window>(windowOptions);
    } catch (const render::WindowError& error) {
        err << NoDisplayLine(error.what()) << "\n";
        return ExitFailed;
    }
    const glm::ivec2 drawable = window->drawableSize();
    // The drawable size can differ from the size asked for, as in fullscreen or on a high-density
    // display, so the engine is told the real one.
    engine::Screen::SetSize(drawable.x, drawable.y);

    render::LogHistory log;
    const auto clockSeed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // A replay's seed wins over --seed, and --seed over the clock.
    const std::uint32_t seed = replay ? replay->seed : seed_.value_or(clockSeed);
    // Seeded before the world is made, so that random draws made while the game loads repeat with
    // the same seed.
    engine::Random::InitState(static_cast<int>(seed));
    engine::WorldOptions worldOptions;
    // A replay starts from the progress it was recorded on and leaves the player's own alone.
    worldOptions.settings = replay ? automation_.ReplayProgress()
                                   : std::make_unique<engine::SettingsStore>(engine::SettingsStore::Open(options_.dataDir));
    // A replay steps the frames as they were recorded.
    worldOptions.wallClock = frames_ == 0 && !replay;
    engine::World world(std::move(worldOptions));
    // Taken before the start scene loads, so that it is the progress the session starts from and
    // not what the game has made of it.
    automation_.NoteStartProgress(world);

    render::RenderSettings renderSettings;
    renderSettings.assetsFolder = *folder;
    renderSettings.shadowLayers = engine::LayerMask::GetMask({"Entity", "Enemy", "Vehicle"});
    auto& renderer = world.AddSystem<render::RenderSystem>(renderSettings);

    // Made after the world and gone before it, as in sim.
    auto database = std::make_unique<engine::AssetDatabase>(world, *folder);
    // Made before the game loads, so that a save made while it loads is seen.
    std::optional<HotReload> reload;
    // The reload refers to the database pointer above and is declared after it, so it is gone
    // before the database is.
    if (watch_) reload.emplace(world, *folder, database);
    // Returning here also takes down the database, the world and the window, in that order.
    if (!StartScene::Load(*database, *folder, "play", out, err)) return ExitFailed;
    if (reload) out << "watching " << folder->generic_string() << " for saves\n" << std::flush;
    // The layer table is known once the project has loaded.
    renderer.settings().shadowLayers = engine::LayerMask::GetMask({"Entity", "Enemy", "Vehicle"});
    // The levels are played through their screens: the pointer must reach the buttons.
    engine::UIInput::Of(world);
    // A session recorded with the automatic player (by sim) is watched with it.
    if (replay && replay->autoPlayerWinChance) LevelLoopScene::AddAutoPlayer(world, *replay->autoPlayerWinChance, false);
    // Attached once the scene, the interface input and a replay's automatic player are in place,
    // and begun before the first frame.
    if (!automation_.Attach(world, Automation::Setup{seed, content, false, std::nullopt}, err)) return ExitFailed;
    automation_.Begin();

    render::PlayOptions playOptions;
    playOptions.frames = frames_;
    playOptions.screenshotFile = screenshot_;
    playOptions.screenshotFolder = options_.dataDir;
    playOptions.fixedFrameTime = frames_ > 0 || replay;
    if (replay) {
        // With --frames left at 0 the session would have no end of its own, so the automation
        // works out the length from that number and the recording.
        playOptions.frames = static_cast<int>(automation_.ReplayLength(static_cast<std::uint64_t>(frames_), out));
        // The recorded events, and not the window's, are to drive the game.
        playOptions.windowDrivesGame = false;
    }
    // Called for each frame with 1/60 s as the proposed length; what the automation returns is
    // what the session uses.
    playOptions.frameSeconds = [this, &world] { return automation_.BeforeFrame(world, 1.0 / 60.0); };
    playOptions.stop = [this] { return automation_.ShouldStop(); };
    // The result is not needed: after a refused reload the game plays on, and the reason has been
    // printed. The captured references stay valid because the session ends before them.
    if (reload) playOptions.betweenFrames = [&reload, &out, &err] { reload->AtFrameBoundary(out, err); };
    playOptions.inspector = inspector_;
    playOptions.overlay = overlay_;
    playOptions.inspect = inspect_;
    // The options are moved in, so whatever they need must be set before this line.
    render::PlaySession session(*window, world, renderer, log,
                                [&world](std::vector<render::StatusLine>& lines) { PlayStatus::Fill(world, lines); },
                                std::move(playOptions));
    const int played = session.Run(out, err);
    // Called even when the session failed, so that the automation gets to finish. The session's
    // code comes first: 1 from the session is returned whatever this gives, and after a 0 this
    // result decides.
    const int finished = automation_.Finish(world.clock().frameCount, err);
    return played != 0 ? played : finished;
}

}  // namespace crushlane
