/*
 * Sorts SDL events three ways: pointer input goes to the world's pointer queue, focus changes to
 * its time scale, and quit and function keys to flags that the caller carries out. Handle is the
 * entry point and passes window and key events to their own handlers. Pointer positions leave here
 * in drawable pixels with y up, the same space that SyncScreen gives the Screen. The window and
 * the world are held by reference, so both must outlive this object.
 */
#include "render/WindowInput.h"

#include "engine/scene/PointerInput.h"
#include "engine/scene/Screen.h"
#include "engine/time/World.h"
#include "render/Window.h"

namespace render {

WindowInput::WindowInput(const Window& window, engine::World& world) : window_(window), world_(world) {
    // The result is not needed yet; asking for it here sets the pointer system up before the first
    // frame rather than inside one.
    engine::PointerInput::Of(world_);
    SyncScreen();
}

void WindowInput::SyncScreen() const {
    const glm::ivec2 size = window_.drawableSize();
    engine::Screen::SetSize(size.x, size.y);
}

glm::vec2 WindowInput::ToScreen(float x, float y) const {
    // The floor of 1 keeps the division finite when the window reports a zero size. With a 540x960
    // window and a 1080x1920 drawable the scale is 2, so (100, 200) becomes (200, (960 - 200) * 2)
    // = (200, 1520).
    const glm::vec2 windowSize = glm::max(glm::vec2(window_.size()), glm::vec2(1.0f));
    const glm::vec2 drawable = glm::vec2(window_.drawableSize());
    const glm::vec2 scale = drawable / windowSize;
    return {x * scale.x, (windowSize.y - y) * scale.y};
}

glm::vec2 WindowInput::ToWindow(glm::vec2 screenPoint) const {
    const glm::vec2 windowSize = glm::max(glm::vec2(window_.size()), glm::vec2(1.0f));
    const glm::vec2 drawable = glm::max(glm::vec2(window_.drawableSize()), glm::vec2(1.0f));
    const glm::vec2 scale = windowSize / drawable;
    // The flip comes after the scaling, since y is subtracted in window units: with the same
    // sizes, (200, 1520) gives y = 960 - 1520 * 0.5 = 200.
    return {screenPoint.x * scale.x, windowSize.y - screenPoint.y * scale.y};
}

void WindowInput::Pause() {
    // A second focus loss must not get further, or it would store the paused scale of 0 as the one
    // to resume at.
    if (paused_) return;
    paused_ = true;
    resumeScale_ = world_.clock().timeScale;
    world_.SetTimeScale(0.0);
}

void WindowInput::Resume() {
    if (!paused_) return;
    paused_ = false;
    // Only undo our own pause: the game may have changed the scale meanwhile.
    if (world_.clock().timeScale == 0.0) world_.SetTimeScale(resumeScale_);
}

void WindowInput::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: SyncScreen(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Pause(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Resume(); break;
        default: break;
    }
}

void WindowInput::HandleKey(const SDL_KeyboardEvent& event, WindowRequests& requests) {
    // Auto-repeat is dropped so that holding F11 toggles once instead of flickering on and off.
    if (event.repeat) return;
    switch (event.keysym.sym) {
        case SDLK_ESCAPE: requests.quit = true; break;
        case SDLK_F1: requests.toggleInspector = true; break;
        case SDLK_F3: requests.toggleOverlay = true; break;
        case SDLK_F11: requests.toggleFullscreen = true; break;
        case SDLK_F12: requests.screenshot = true; break;
        default: break;
    }
}

void WindowInput::Handle(const SDL_Event& event, WindowRequests& requests, bool pointerTaken) {
    engine::PointerInput& pointer = engine::PointerInput::Of(world_);
    const auto drawable = glm::vec2(window_.drawableSize());
    // While the window is not followed, only quitting, key presses and window events other than
    // focus changes get through, so a resize still reaches the Screen.
    if (!followsWindow_ && event.type != SDL_QUIT && event.type != SDL_KEYDOWN &&
        !(event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
          event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED)) {
        return;
    }
    switch (event.type) {
        case SDL_QUIT: requests.quit = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_KEYDOWN: HandleKey(event.key, requests); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !pointerTaken) {
                pointer.QueuePress(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release always reaches the game, so a press never stays held behind an overlay.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                pointer.QueueRelease(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves pass even when an overlay has the pointer. Mouse events that SDL makes from
            // touches are skipped because the finger cases below already queue them.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                pointer.QueueMove(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        // A finger is the pointer; finger positions are fractions of the window, y down.
        case SDL_FINGERDOWN:
            // Fractions scale straight to the drawable without the window's size: (0.25, 0.75) on
            // 1080x1920 is (270, 480).
            if (!pointerTaken) pointer.QueuePress({event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y});
            break;
        case SDL_FINGERMOTION:
            pointer.QueueMove({event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y});
            break;
        case SDL_FINGERUP:
            pointer.QueueRelease({event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y});
            break;
        default: break;
    }
}

}  // namespace render
