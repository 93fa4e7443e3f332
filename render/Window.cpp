#include "render/Window.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace render {

namespace {

// SDL asks the X server itself; checking the variables first gives the player a plainer reason.
bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x11 && *x11) || (wayland && *wayland) || (driver && *driver);
}

// SDL falls back to drivers that show nothing when the display's own driver does not start; that is
// only right when SDL_VIDEODRIVER asked for one of them.
bool ShowsNothing(const char* driver) {
    const std::string_view name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !(asked && std::string_view(asked).find(name) != std::string_view::npos);
}

// A virtual X server without other clients resets when its last client leaves, and SDL's own probe
// of the display is such a client: a connection made during the reset is refused, and SDL then
// falls back to a window that shows nothing. Such a refusal lasts a few milliseconds, so the start
// is tried again for a moment before the display counts as missing.
bool StartVideo(std::string& error) {
    constexpr int Attempts = 40;
    constexpr Uint32 PauseMilliseconds = 25;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (attempt > 0) SDL_Delay(PauseMilliseconds);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            continue;
        }
        if (!ShowsNothing(SDL_GetCurrentVideoDriver())) return true;
        error = "the display did not answer (only SDL's invisible '" + std::string(SDL_GetCurrentVideoDriver()) +
                "' driver started)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return false;
}

}  // namespace

bool Window::DisplayAvailable(std::string& why) {
    if (!DisplayNamed()) {
        why = "no display (DISPLAY is not set)";
        return false;
    }
    std::string error;
    if (!StartVideo(error)) {
        why = "no display: " + error;
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

Window::Window(const WindowOptions& options) {
    if (!DisplayNamed()) throw WindowError("no display (DISPLAY is not set)");
    // A finger is the pointer: touches arrive as finger events, and mouse events that SDL makes up
    // from them are told apart by their touch id, so nothing is seen twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (std::string error; !StartVideo(error)) throw WindowError("no display: " + error);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("the window does not open: " + error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || epoxy_gl_version() < 33) {
        const std::string error = context_ ? "OpenGL 3.3 is not available" : SDL_GetError();
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no OpenGL 3.3 core context: " + error);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync where the driver has it, else plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 Window::size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

void Window::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::ToggleFullscreen() { SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP); }

}  // namespace render
