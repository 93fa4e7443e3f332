#pragma once

#include <stdexcept>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace render {

struct WindowOptions {
    // Portrait 9:16 by default, as on a phone.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Crushlane";
};

// Thrown when no window can be made: no display, or no OpenGL 3.3 core context.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A resizable SDL window with an OpenGL 3.3 core context (functions through epoxy). One window at
// a time; it owns SDL's video subsystem while it lives.
class Window {
public:
    explicit Window(const WindowOptions& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Whether a window could be opened here; `why` says what is missing when not.
    static bool DisplayAvailable(std::string& why);

    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }
    std::uint32_t id() const { return SDL_GetWindowID(window_); }

    // The size in pixels of what is drawn (larger than the window's size on high-density screens).
    glm::ivec2 drawableSize() const;
    // The size in window coordinates, which mouse events use.
    glm::ivec2 size() const;
    void Resize(int width, int height);

    bool fullscreen() const;
    void ToggleFullscreen();
    void Swap() const { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace render
