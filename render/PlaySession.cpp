/*
 * Runs the game frame by frame and measures it. Run repeats Frame until a quit request, the frame
 * limit or the stop callback ends it. Frame takes the window's events, steps the world, builds the
 * inspector or the overlay if one is shown, saves a pending screenshot and swaps. A screenshot is
 * asked for by setting pendingShot_, either from a key request or by Run on the last frame.
 */
#include "render/PlaySession.h"

#include <chrono>

#include <imgui.h>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/scene/Screen.h"
#include "engine/time/World.h"
#include "render/ImGuiLayer.h"
#include "render/RenderSystem.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace render {

namespace {

// The step used when options_.frameSeconds is not set: the world advances by the same amount
// however long the frame really took.
constexpr double FixedFrameSeconds = 1.0 / 60.0;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The options parameter is moved from, so the flags read options_, which must be declared before
// them because members are initialised in declaration order.
PlaySession::PlaySession(Window& window, engine::World& world, RenderSystem& renderer, const LogHistory& log,
                         StatusSource status, PlayOptions options)
    : window_(window),
      world_(world),
      renderer_(renderer),
      options_(std::move(options)),
      input_(window, world),
      imgui_(std::make_unique<ImGuiLayer>(window)),
      inspector_(log, std::move(status)),
      showInspector_(options_.inspector),
      showOverlay_(options_.overlay) {
    input_.FollowWindow(options_.windowDrivesGame);
}

PlaySession::~PlaySession() = default;

void PlaySession::TakeEvents(WindowRequests& requests) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        imgui_->ProcessEvent(event);
        // The pointer counts as taken only while a panel is shown; with both hidden, Frame starts
        // no ImGui frame that could refresh ImGui's answer.
        const bool overlaysUp = showInspector_ || showOverlay_;
        input_.Handle(event, requests, overlaysUp && imgui_->WantsPointer());
    }
}

// Returns false on a quit request, before the world is stepped or anything is swapped. Toggles
// take effect within the same frame.
bool PlaySession::Frame() {
    if (options_.betweenFrames) options_.betweenFrames();
    WindowRequests requests;
    TakeEvents(requests);
    if (requests.quit) return false;
    if (requests.toggleInspector) showInspector_ = !showInspector_;
    if (requests.toggleOverlay) showOverlay_ = !showOverlay_;
    if (requests.toggleFullscreen) {
        window_.ToggleFullscreen();
        input_.SyncScreen();
    }
    if (requests.screenshot) pendingShot_ = Screenshot::NextPathIn(options_.screenshotFolder);

    const double stepStart = Now();
    // With the wall clock on, the world measures the frame itself.
    world_.Step(options_.frameSeconds ? options_.frameSeconds() : FixedFrameSeconds);
    const double stepSeconds = Now() - stepStart;
    const double drawSeconds = renderer_.stats().sceneSeconds;
    // The object to inspect may only appear once its level has been made.
    if (!options_.inspect.empty() && !inspector_.selected()) {
        // Looked up again each frame for as long as nothing is selected.
        if (engine::SceneObject* found = world_.scene().FindObject(options_.inspect)) inspector_.Select(found);
    }

    const double overlayStart = Now();
    if (showInspector_ || showOverlay_) {
        imgui_->BeginFrame();
        // With the inspector open its panels fill the window, so the frame figures move into it.
        if (showInspector_) {
            inspector_.Build(world_, [this] { BuildFrameLines(); });
        } else {
            BuildOverlay();
        }
        imgui_->EndFrame();
    }
    // Saved after the panels are finished and before the swap, since OpenGL leaves the back buffer
    // undefined after it.
    if (!pendingShot_.empty()) {
        SaveScreenshot(pendingShot_);
        pendingShot_.clear();
    }
    window_.Swap();
    const double end = Now();
    // The first frame has no earlier end to measure from, so it counts from its own step.
    const double frameSeconds = lastFrameEnd_ < 0.0 ? end - stepStart : end - lastFrameEnd_;
    lastFrameEnd_ = end;
    // Scene drawing is taken out of the step time and added to the rendering time. A 10 ms step
    // with 4 ms of scene drawing, then 2 ms up to the end of the swap, gives 6 ms simulation and 6
    // ms rendering. The clamp avoids a negative figure.
    times_.Add(frameSeconds, std::max(0.0, stepSeconds - drawSeconds), drawSeconds + (end - overlayStart));
    return true;
}

void PlaySession::BuildOverlay() {
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    // End has to be called even when Begin returns false.
    if (ImGui::Begin("frame", nullptr, flags)) BuildFrameLines();
    ImGui::End();
}

// Emits only text lines, so an ImGui window must already be open: the overlay's own, or the
// inspector's panel through the callback.
void PlaySession::BuildFrameLines() {
    const RenderStats& stats = renderer_.stats();
    {
        ImGui::Text("%.0f FPS  %.2f ms", times_.fps(), times_.frameMs());
        ImGui::Text("simulation %.2f ms  rendering %.2f ms", times_.simulationMs(), times_.renderMs());
        ImGui::Text("draw calls %d", stats.drawCalls);
        ImGui::Text("objects %d  meshes %d", stats.sceneObjects, stats.meshInstances);
        ImGui::Text("shadows %d  particles %d", stats.shadows, stats.particles);
        ImGui::Text("labels %d  ui %d  glyphs %d", stats.worldTexts, stats.uiElements, stats.glyphs);
        ImGui::Text("%dx%d  time scale %.2f", engine::Screen::width(), engine::Screen::height(), world_.clock().timeScale);
    }
}

// A failure is only logged; Run learns of it by looking for the file.
void PlaySession::SaveScreenshot(const std::filesystem::path& path) {
    std::string error;
    if (Screenshot::Save(window_.drawableSize(), path, error)) {
        // The one asked for on the command line is announced by Run.
        if (path != options_.screenshotFile) engine::Log::Info("screenshot written to " + path.string());
    } else {
        engine::Log::Error("screenshot " + path.string() + " not written: " + error);
    }
}

// A frames value of 0 means no limit; with 3, the last frame is number 2. A quit returns 0 at
// once, while the stop callback still leads to the screenshot check, which returns 1 if the file
// is missing.
int PlaySession::Run(std::ostream& out, std::ostream& err) {
    if (!options_.inspect.empty()) showInspector_ = true;
    for (int frame = 0; options_.frames == 0 || frame < options_.frames; ++frame) {
        const bool last = options_.frames > 0 && frame + 1 == options_.frames;
        if (last && !options_.screenshotFile.empty()) pendingShot_ = options_.screenshotFile;
        if (!Frame()) return 0;
        if (options_.stop && options_.stop()) break;
    }
    if (!options_.screenshotFile.empty()) {
        std::error_code error;
        if (!std::filesystem::exists(options_.screenshotFile, error)) {
            err << "crushlane: play: the screenshot " << options_.screenshotFile.string() << " was not written\n";
            return 1;
        }
        out << "screenshot written to " << options_.screenshotFile.string() << "\n";
    }
    return 0;
}

}  // namespace render
