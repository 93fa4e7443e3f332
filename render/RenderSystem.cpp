/*
 * Owns the drawing helpers and runs them once per world frame. The scene goes first and the
 * interface over it, both sharing the same quad batch, text drawer and statistics.
 */
#include "render/RenderSystem.h"

#include <chrono>

#include "engine/scene/Screen.h"
#include "render/GlyphCache.h"
#include "render/QuadBatch.h"
#include "render/SceneRenderer.h"
#include "render/SpriteTextures.h"
#include "render/TextDrawer.h"
#include "render/UIRenderer.h"

namespace render {

// The sprite folder is read from `settings_`, since the parameter has been moved from. `settings_`
// and `glyphs_` must stay declared before the members built from them.
RenderSystem::RenderSystem(RenderSettings settings)
    : settings_(std::move(settings)),
      glyphs_(std::make_unique<GlyphCache>(CRUSHLANE_BOLD_FONT)),
      quads_(std::make_unique<QuadBatch>()),
      text_(std::make_unique<TextDrawer>(*glyphs_)),
      sprites_(std::make_unique<SpriteTextures>(settings_.assetsFolder)),
      scene_(std::make_unique<SceneRenderer>()),
      ui_(std::make_unique<UIRenderer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Render(engine::World& world) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = RenderStats{};
    glyphs_->BeginFrame();
    const glm::ivec2 viewport{engine::Screen::width(), engine::Screen::height()};
    scene_->Draw(world, settings_, viewport, *quads_, *text_, stats_);
    ui_->Draw(world, viewport, *quads_, *text_, *sprites_, stats_);
    stats_.sceneSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace render
