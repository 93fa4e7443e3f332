#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Screen.h"
#include "engine/time/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"
#include "render/PngFile.h"
#include "render/RenderSystem.h"
#include "render/Screenshot.h"
#include "render/Window.h"
#include "render/WindowInput.h"

namespace window_test {

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct Shape {
    glm::vec2 anchor{0.0f};
    glm::vec2 pivot{0.0f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

// A real window with the renderer in its world's frame, and helpers to build a scene and read the
// picture back. Where no display can be had the test is skipped, saying so.
class WindowWorld : public ::testing::Test {
protected:
    static constexpr int Width = 270;
    static constexpr int Height = 480;
    static constexpr engine::Color Background{0.2f, 0.4f, 0.6f, 1.0f};

    void SetUp() override {
        std::string why;
        if (!render::Window::DisplayAvailable(why)) {
            GTEST_SKIP() << "window tests need a display (" << why << "); run them under xvfb-run -a";
        }
        render::WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.vsync = false;
        window = std::make_unique<render::Window>(options);
        world = std::make_unique<engine::World>();
        input = std::make_unique<render::WindowInput>(*window, *world);
        render::RenderSettings settings;
        // Flat background and no ground, so that every pixel not drawn is the camera's colour.
        settings.skyGradient = false;
        settings.ground = false;
        renderer = &world->AddSystem<render::RenderSystem>(settings);
    }

    void TearDown() override {
        input.reset();
        world.reset();
        window.reset();
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
    }

    engine::Camera& MakeCamera(glm::vec3 position = {0, 0, 0}) {
        auto& object = world->scene().CreateObject("Main Camera");
        object.tag("MainCamera");
        object.transform().position(position);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.backgroundColor(Background);
        return camera;
    }

    engine::MeshRenderer& MakeBox(glm::vec3 position, engine::Color color, glm::vec3 scale = glm::vec3(1.0f)) {
        auto& object = world->scene().CreateObject("Box");
        object.transform().position(position);
        object.transform().localScale(scale);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.color(color);
        return renderer;
    }

    // A canvas of one canvas unit per pixel.
    engine::Canvas& MakeCanvas() {
        auto& object = world->scene().CreateObject("Canvas");
        object.SetActive(false);
        auto& made = object.AddComponent<engine::Canvas>();
        made.scaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        object.SetActive(true);
        return made;
    }

    // Built the way loading builds objects: fields first, then creation.
    engine::UIElement& MakeElement(engine::Canvas& canvas, const std::string& name, const Shape& shape) {
        auto& object = world->scene().CreateObject(name, &canvas.transform());
        object.SetActive(false);
        auto& element = object.AddComponent<engine::UIElement>();
        engine::FieldList fields;
        element.Describe(fields);
        for (const auto& entry : fields.entries) {
            auto* value = static_cast<glm::vec2*>(entry.field.value);
            if (entry.name == "anchorMin" || entry.name == "anchorMax") *value = shape.anchor;
            if (entry.name == "pivot") *value = shape.pivot;
            if (entry.name == "anchoredPosition") *value = shape.position;
            if (entry.name == "sizeDelta") *value = shape.size;
        }
        return element;
    }

    // Runs one frame, reads the picture it drew, then shows it as the game's loop does.
    render::PngImage Frame() {
        world->Step();
        render::PngImage picture = render::Screenshot::Capture(window->drawableSize());
        window->Swap();
        return picture;
    }

    // Screen points have their origin at the bottom left; picture rows run from the top.
    static Pixel At(const render::PngImage& image, glm::vec2 screenPoint) {
        const int x = std::clamp(static_cast<int>(screenPoint.x), 0, image.width - 1);
        const int y = std::clamp(image.height - 1 - static_cast<int>(screenPoint.y), 0, image.height - 1);
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
    }

    static bool Near(Pixel pixel, engine::Color color, int tolerance = 3) {
        const auto channel = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
        return std::abs(pixel.r - channel(color.r)) <= tolerance && std::abs(pixel.g - channel(color.g)) <= tolerance &&
               std::abs(pixel.b - channel(color.b)) <= tolerance;
    }

    // Lets the window's own events (a new size) reach the engine.
    void PumpEvents(int milliseconds = 50) {
        const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(milliseconds);
        do {
            PumpPending();
            SDL_Delay(5);
        } while (SDL_GetTicks() < until);
    }

    // Lets the window's events reach the engine until one of this kind has come; false if none came
    // within the time.
    bool PumpUntilWindowEvent(SDL_WindowEventID kind, int milliseconds = 10000) {
        const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(milliseconds);
        do {
            if (PumpPending(kind)) return true;
            SDL_Delay(5);
        } while (SDL_GetTicks() < until);
        return false;
    }

    // Hands the queued events to the engine; says whether a window event of `kind` was among them.
    bool PumpPending(int kind = -1) {
        render::WindowRequests requests;
        bool seen = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            seen = seen || (event.type == SDL_WINDOWEVENT && event.window.event == kind);
            input->Handle(event, requests, false);
        }
        return seen;
    }

    std::unique_ptr<render::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<render::WindowInput> input;
    render::RenderSystem* renderer = nullptr;
};

}  // namespace window_test
