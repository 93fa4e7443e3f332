#pragma once

#include <SDL.h>

namespace render {

class Window;

// Dear ImGui on the window, for the debug overlays: its SDL2 and OpenGL3 backends, one frame at a
// time. Events go through it first so that it can tell whether it wants the pointer.
class ImGuiLayer {
public:
    explicit ImGuiLayer(const Window& window);
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
    ~ImGuiLayer();

    void ProcessEvent(const SDL_Event& event);
    // Whether an overlay lies under the pointer (then the game does not get the press).
    bool WantsPointer() const;
    void BeginFrame();
    // Draws what the frame's windows made into the current framebuffer.
    void EndFrame();
};

}  // namespace render
