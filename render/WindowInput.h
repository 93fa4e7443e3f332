#pragma once

#include <SDL.h>
#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace render {

class Window;

// What the player asked of the window itself in this batch of events.
struct WindowRequests {
    bool quit = false;
    bool toggleInspector = false;
    bool toggleOverlay = false;
    bool screenshot = false;
    bool toggleFullscreen = false;
};

// Turns SDL's events into the engine's: the mouse and fingers move the world's one pointer, a new
// window size becomes the Screen's size (canvases lay themselves out again), losing focus pauses
// the game (time scale 0) and regaining it resumes at the scale it had.
class WindowInput {
public:
    WindowInput(const Window& window, engine::World& world);

    // Takes the window's drawable size as the Screen's size.
    void SyncScreen() const;
    // `pointerTaken`: a debug overlay under the pointer wants it, so the game does not see it.
    void Handle(const SDL_Event& event, WindowRequests& requests, bool pointerTaken);

    bool paused() const { return paused_; }
    // Off while a recorded session plays back: the mouse and fingers do not move the pointer and
    // losing focus does not pause, so the game sees exactly what was recorded.
    void FollowWindow(bool follow) { followsWindow_ = follow; }

    // Window coordinates (y down) to screen pixels (y up).
    glm::vec2 ToScreen(float x, float y) const;
    // The inverse, for tests and scripts that push real events.
    glm::vec2 ToWindow(glm::vec2 screenPoint) const;

private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event, WindowRequests& requests);
    void Pause();
    void Resume();

    const Window& window_;
    engine::World& world_;
    bool paused_ = false;
    bool followsWindow_ = true;
    double resumeScale_ = 1.0;
};

}  // namespace render
