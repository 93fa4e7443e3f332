#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <glm/vec2.hpp>

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
class Transform;
class World;
}  // namespace engine

namespace render {

class QuadBatch;
class SpriteTextures;
class TextDrawer;
struct RenderStats;

// Draws the screen interface over the scene: canvases bottom layer first, and within a canvas each
// object before its children and earlier siblings below later ones, as the pointer sees them.
// Buttons look raised, darken while held and turn grey while not interactable.
class UIRenderer {
public:
    UIRenderer();

    void Draw(engine::World& world, glm::ivec2 viewport, QuadBatch& quads, TextDrawer& text, SpriteTextures& sprites,
              RenderStats& stats);

private:
    void DrawNode(const engine::Transform& node, bool isLayerRoot);
    void DrawImage(const engine::Image& image, const engine::Button* button);
    void DrawSliced(const std::array<glm::vec3, 4>& corners, float width, float height, const glm::vec4& color,
                    unsigned int texture);
    void DrawText(const engine::Text& label);

    std::vector<engine::Canvas*> canvases_;
    // Per draw.
    QuadBatch* quads_ = nullptr;
    TextDrawer* text_ = nullptr;
    SpriteTextures* sprites_ = nullptr;
    RenderStats* stats_ = nullptr;
    const engine::Button* held_ = nullptr;
    glm::vec2 pointer_{0.0f};
    glm::vec2 viewport_{0.0f};
};

}  // namespace render
