#pragma once

#include <memory>

#include "engine/time/WorldSystem.h"
#include "render/RenderSettings.h"
#include "render/RenderStats.h"

namespace render {

class GlyphCache;
class QuadBatch;
class SceneRenderer;
class SpriteTextures;
class TextDrawer;
class UIRenderer;

// The renderer as a part of the world's frame: at its rendering point it draws the scene and then
// the interface into the current OpenGL context, sized as the engine's Screen. Made while the
// window's context is current, and removed with the world before the window goes.
class RenderSystem final : public engine::WorldSystem {
public:
    explicit RenderSystem(RenderSettings settings);
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem() override;

    void Render(engine::World& world) override;

    const RenderStats& stats() const { return stats_; }
    RenderSettings& settings() { return settings_; }
    GlyphCache& glyphs() { return *glyphs_; }

private:
    RenderSettings settings_;
    RenderStats stats_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::unique_ptr<QuadBatch> quads_;
    std::unique_ptr<TextDrawer> text_;
    std::unique_ptr<SpriteTextures> sprites_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UIRenderer> ui_;
};

}  // namespace render
