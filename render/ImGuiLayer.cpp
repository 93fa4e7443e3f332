/*
 * Owns the Dear ImGui context and its two backends, and brackets each frame of overlay drawing.
 * Windows may be built only between BeginFrame and EndFrame.
 */
#include "render/ImGuiLayer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "render/Window.h"

namespace render {

ImGuiLayer::ImGuiLayer(const Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    // Overwrites the whole colour table, so the adjustments below must follow it.
    ImGui::StyleColorsDark();
    // Nearly opaque panels: the game behind them is busy and bright.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.92f;
    // Child regions are fully transparent, so they show the panel's own background.
    ImGui::GetStyle().Colors[ImGuiCol_ChildBg].w = 0.0f;
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
    // Reverse of the set-up: the backends keep their data in the context, so it is destroyed last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

bool ImGuiLayer::WantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }

void ImGuiLayer::BeginFrame() {
    // The backends supply size, time and input that ImGui::NewFrame then uses.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace render
