// The window's frame: a field of moving boxes drawn in a 540 x 960 window, as a player's machine
// (or Mesa's software renderer under xvfb-run -a) draws it. Reports the frame time, the draw calls
// per frame and how the frame splits between the simulation (the world's step without its
// drawing) and rendering (drawing and presenting the picture).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Screen.h"
#include "engine/time/World.h"
#include "render/RenderSystem.h"
#include "render/Window.h"
#include "testkit/AllocationCounter.h"

namespace {

// Turns and bobs its box, so every frame has placements to change.
class Wobble final : public engine::Behaviour {
public:
    float phase = 0.0f;
    void OnUpdate() override {
        phase += 0.05f;
        engine::Transform& t = transform();
        t.localRotation(glm::angleAxis(phase, glm::vec3(0.0f, 1.0f, 0.0f)));
        glm::vec3 p = t.localPosition();
        p.y = 0.5f + 0.25f * std::sin(phase);
        t.localPosition(p);
    }
};

void BuildField(engine::World& world, int boxes) {
    auto& camera = world.scene().CreateObject("Main Camera");
    camera.tag("MainCamera");
    camera.transform().position({0.0f, 34.0f, -30.0f});
    camera.transform().localEulerAngles({52.0f, 0.0f, 0.0f});
    camera.AddComponent<engine::Camera>().fieldOfView(55.0f);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
    for (int i = 0; i < boxes; ++i) {
        auto& object = world.scene().CreateObject("Box");
        object.transform().position({static_cast<float>(i % side) - side * 0.5f, 0.5f, static_cast<float>(i / side)});
        object.transform().localScale(glm::vec3(0.6f));
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.mesh(i % 3 == 0 ? engine::PrimitiveMesh::Sphere : engine::PrimitiveMesh::Box);
        renderer.color({0.3f + 0.6f * static_cast<float>(i % 7) / 7.0f, 0.5f, 0.8f, 1.0f});
        auto& wobble = object.AddComponent<Wobble>();
        wobble.phase = static_cast<float>(i) * 0.1f;
    }
}

void WindowFrame(benchmark::State& state) {
    std::string why;
    if (!render::Window::DisplayAvailable(why)) {
        state.SkipWithError(("no display: " + why + "; run under xvfb-run -a").c_str());
        return;
    }
    render::WindowOptions options;
    options.vsync = false;  // measure the work, not the screen's refresh
    render::Window window(options);
    engine::Screen::SetSize(window.drawableSize().x, window.drawableSize().y);
    auto world = std::make_unique<engine::World>();
    render::RenderSettings settings;
    auto& renderer = world->AddSystem<render::RenderSystem>(settings);
    BuildField(*world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) {
        world->Step();
        window.Swap();
    }

    using Clock = std::chrono::steady_clock;
    double simulation = 0.0;
    double rendering = 0.0;
    double issuing = 0.0;
    long drawCalls = 0;
    const std::size_t allocationsBefore = testkit::AllocationCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        world->Step();
        const auto stepped = Clock::now();
        window.Swap();
        // Waiting for the picture counts as rendering: the software renderer draws it here.
        glFinish();
        const auto shown = Clock::now();
        const double drawing = renderer.stats().sceneSeconds;
        simulation += std::chrono::duration<double>(stepped - start).count() - drawing;
        rendering += drawing + std::chrono::duration<double>(shown - stepped).count();
        issuing += drawing;
        drawCalls += renderer.stats().drawCalls;
    }
    const auto frames = static_cast<double>(state.iterations());
    // The game's own allocations (operator new), not the driver's.
    state.counters["allocations_per_frame"] =
        static_cast<double>(testkit::AllocationCount() - allocationsBefore) / frames;
    const double total = simulation + rendering;
    state.counters["frame_ms"] = total / frames * 1000.0;
    state.counters["simulation_ms"] = simulation / frames * 1000.0;
    state.counters["rendering_ms"] = rendering / frames * 1000.0;
    // Of rendering, the CPU's part: walking the scene and handing the batches to OpenGL.
    state.counters["issuing_ms"] = issuing / frames * 1000.0;
    state.counters["rendering_share"] = total > 0.0 ? rendering / total : 0.0;
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / frames;
    state.counters["objects"] = static_cast<double>(renderer.stats().meshInstances);
    world.reset();
    engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
}

BENCHMARK(WindowFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
