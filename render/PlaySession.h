#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "render/FrameTimes.h"
#include "render/Inspector.h"
#include "render/WindowInput.h"

namespace engine {
class World;
}

namespace render {

class ImGuiLayer;
class LogHistory;
class RenderSystem;
class Window;

struct PlayOptions {
    // Frames to run before stopping by itself; 0 runs until the player quits.
    int frames = 0;
    // Written after the last frame when set.
    std::filesystem::path screenshotFile;
    // Where F12 writes its pictures.
    std::filesystem::path screenshotFolder;
    // Every frame advances 1/60 s, as headless runs do, so a scripted run draws the same pictures
    // whatever the machine's speed. Otherwise the game follows the wall clock.
    bool fixedFrameTime = false;
    bool inspector = false;
    bool overlay = false;
    // Opens the inspector on the first object of this name, as soon as there is one.
    std::string inspect;
    // When set, the length of each frame to step (a replayed session's own frame times).
    std::function<double()> frameSeconds;
    // When set, asked after each frame: true ends the session there.
    std::function<bool()> stop;
    // When set, called before each frame, while nothing of the world runs (hot reload).
    std::function<void()> betweenFrames;
    // False while a recorded session plays back: the window's mouse and focus leave the game alone.
    bool windowDrivesGame = true;
};

// The game in its window: each frame takes the window's events, runs one world frame (whose
// rendering point draws the scene), adds the debug overlays and presents the picture. Physics keeps
// its fixed step whatever the drawing rate; a stall counts as a third of a second at most, so a
// slow frame never snowballs into more and more catch-up steps.
class PlaySession {
public:
    PlaySession(Window& window, engine::World& world, RenderSystem& renderer, const LogHistory& log,
                StatusSource status, PlayOptions options);
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
    ~PlaySession();

    // Runs until the player quits or the frame count is reached; answers the exit code.
    int Run(std::ostream& out, std::ostream& err);
    // One frame; false once the player has asked to quit.
    bool Frame();

    WindowInput& input() { return input_; }
    Inspector& inspector() { return inspector_; }
    const FrameTimes& times() const { return times_; }
    bool inspectorVisible() const { return showInspector_; }
    void ShowInspector(bool show) { showInspector_ = show; }
    void ShowOverlay(bool show) { showOverlay_ = show; }
    // Writes the frame just drawn (before it is presented) at the end of the next frame.
    void RequestScreenshot(std::filesystem::path path) { pendingShot_ = std::move(path); }

private:
    void TakeEvents(WindowRequests& requests);
    void BuildOverlay();
    void BuildFrameLines();
    void SaveScreenshot(const std::filesystem::path& path);

    Window& window_;
    engine::World& world_;
    RenderSystem& renderer_;
    PlayOptions options_;
    WindowInput input_;
    std::unique_ptr<ImGuiLayer> imgui_;
    Inspector inspector_;
    FrameTimes times_;
    bool showInspector_;
    bool showOverlay_;
    std::filesystem::path pendingShot_;
    double lastFrameEnd_ = -1.0;
};

}  // namespace render
