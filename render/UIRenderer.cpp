/*
 * Draws a world's canvases over the current framebuffer as quads in screen pixels. Draw keeps its
 * arguments in members for the helpers, so these work only beneath it. DrawNode walks each canvas
 * depth first and submits an object's image, then its label, then its children, so children come
 * out on top. DrawImage and DrawText turn components into quads for the shared batch, and both add
 * to the frame's statistics.
 */
#include "render/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/scene/PointerInput.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIInput.h"
#include "render/GlyphCache.h"
#include "render/QuadBatch.h"
#include "render/RenderStats.h"
#include "render/SpriteTextures.h"
#include "render/TextDrawer.h"

namespace render {

namespace {

glm::vec4 ToVec4(const engine::Color& color) { return {color.r, color.g, color.b, color.a}; }

// The weights add up to 1, so white gives 1 and black gives 0, with green counting most.
float Luminance(const glm::vec4& color) { return 0.3f * color.x + 0.59f * color.y + 0.11f * color.z; }

// Squeezes brightness into a middle band: black becomes 0.35 and white 0.65, so a disabled button
// looks grey whatever its colour was.
glm::vec4 Greyed(const glm::vec4& color) {
    const float grey = 0.35f + 0.3f * Luminance(color);
    return {grey, grey, grey, color.w * 0.9f};
}

std::array<glm::vec3, 4> Shifted(std::array<glm::vec3, 4> corners, glm::vec3 by) {
    for (glm::vec3& corner : corners) corner += by;
    return corners;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// The raster size at which the widest line of `text` fits `width` pixels: `pixelSize` when it
// fits already, else smaller, so that a label never spills over what stands beside it (a "Max"
// where the layout has room for a digit).
int FittingSize(TextDrawer& drawer, std::string_view text, int pixelSize, float width) {
    // Written as a negation so that a NaN width is caught along with zero and negative ones; none
    // of them can guide a fit.
    if (!(width > 0.0f)) return pixelSize;
    const float measured = drawer.Measure(text, pixelSize).x;
    if (measured <= width) return pixelSize;
    // Text width grows roughly with size, so 32 pixel text measuring 200 in a width of 100 starts
    // at 16. Rounding can leave it slightly too wide, hence the stepping down below. At the
    // minimum size the text is accepted even if it still does not fit.
    int size = std::max(GlyphCache::MinimumPixelSize, static_cast<int>(static_cast<float>(pixelSize) * width / measured));
    while (size > GlyphCache::MinimumPixelSize && drawer.Measure(text, size).x > width) --size;
    return size;
}

}  // namespace

UIRenderer::UIRenderer() { canvases_.reserve(16); }

void UIRenderer::Draw(engine::World& world, glm::ivec2 viewport, QuadBatch& quads, TextDrawer& text,
                      SpriteTextures& sprites, RenderStats& stats) {
    quads_ = &quads;
    text_ = &text;
    sprites_ = &sprites;
    stats_ = &stats;
    viewport_ = glm::vec2(viewport);
    const engine::UIInput* input = engine::UIInput::Find(world);
    const engine::PointerInput* pointer = engine::PointerInput::Find(world);
    held_ = input ? input->heldButton() : nullptr;
    // Without a pointer the position lies just outside the bottom-left corner of the screen.
    pointer_ = pointer ? pointer->position() : glm::vec2(-1.0f);

    glViewport(0, 0, viewport.x, viewport.y);
    // With the depth test off, order alone decides what covers what, so elements must be submitted
    // back to front.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the bottom left and y running up.
    quads.Begin(glm::ortho(0.0f, viewport_.x, 0.0f, viewport_.y, -1.0f, 1.0f));
    engine::Canvas::CollectInDrawOrder(world, canvases_);
    // The flag lets the canvas's own object past the nested canvas check, which would otherwise
    // reject it.
    for (const engine::Canvas* canvas : canvases_) DrawNode(canvas->transform(), true);
    // The batch is ended before the state changes below, so that quads still waiting in it are
    // blended.
    stats.drawCalls += quads.End();
    // These are fixed values, not the caller's earlier state: blending is left off and the depth
    // test on.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void UIRenderer::DrawNode(const engine::Transform& node, bool isLayerRoot) {
    const engine::SceneObject& object = node.sceneObject();
    // Destroyed this frame (a level being replaced): gone for the player, though it exists until the
    // frame ends.
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    // A canvas below another is a layer of its own, drawn in its turn.
    if (!isLayerRoot && object.GetComponent<engine::Canvas>()) return;
    // An object without a UI element draws nothing itself, but its children are still visited.
    if (object.GetComponent<engine::UIElement>()) {
        const auto* button = object.GetComponent<engine::Button>();
        // A disabled button counts as no button: its image is drawn plain, without lip, greying or
        // pressed look.
        if (button && !button->isActiveAndEnabled()) button = nullptr;
        if (const auto* image = object.GetComponent<engine::Image>(); image && image->isActiveAndEnabled() && !image->IsDestroyed()) {
            DrawImage(*image, button);
        }
        if (const auto* label = object.GetComponent<engine::Text>(); label && label->isActiveAndEnabled() && !label->IsDestroyed()) {
            DrawText(*label);
        }
    }
    for (const engine::Transform* child : node.children()) DrawNode(*child, false);
}

void UIRenderer::DrawImage(const engine::Image& image, const engine::Button* button) {
    const auto* element = image.GetComponent<engine::UIElement>();
    // Corner order used throughout: 0 bottom left, 1 top left, 2 top right, 3 bottom right.
    std::array<glm::vec3, 4> corners = element->GetWorldCorners();
    glm::vec4 color = ToVec4(image.color());
    if (button && !button->interactable()) color = Greyed(color);
    // The pressed look needs the pointer over the button as well, so dragging off it restores the
    // normal look while it is still held.
    const bool held = button && button == held_ && button->CoversScreenPoint(pointer_);
    if (held) color = glm::vec4(glm::vec3(color) * 0.78f, color.w);
    // Fully transparent images leave before the count, so they do not appear in the statistics.
    if (color.w <= 0.0f) return;
    ++stats_->uiElements;

    // A texture of 0, from a missing sprite or a failed load, falls back to a plain coloured
    // rectangle.
    const GLuint texture = image.sprite() ? sprites_->TextureOf(*image.sprite()) : 0;
    const QuadKind kind = texture ? QuadKind::Texture : QuadKind::Solid;
    const float width = glm::length(corners[3] - corners[0]);
    const float height = glm::length(corners[1] - corners[0]);
    // Panels and buttons get soft corners; whole-screen dimmers stay square.
    const bool wholeScreen = width >= 0.95f * viewport_.x && height >= 0.95f * viewport_.y;
    // The radius follows the shorter side: 200 by 50 gives 8. A textured image gets none, since
    // its picture brings its own outline.
    const float radius = (texture || wholeScreen) ? 0.0f : std::min(width, height) * 0.16f;

    if (button) {
        // A darker lip under the face makes a button look pressable; held, the face sits on it.
        const glm::vec3 down = glm::normalize(corners[0] - corners[1] + glm::vec3(1e-6f)) * (height * 0.07f);
        const glm::vec4 lip{glm::vec3(color) * 0.55f, color.w};
        // Within half a pixel of square, slicing would give the same picture as one quad, so the
        // single quad is used.
        if (texture && std::abs(width - height) > 0.5f) {
            DrawSliced(Shifted(corners, down), width, height, lip, texture);
        } else {
            quads_->AddQuad(Shifted(corners, down), QuadBatch::FullUv, lip, kind, texture, radius);
        }
        if (held) corners = Shifted(corners, down * 0.6f);
    }

    // Every type other than Filled takes this path and ignores the fill amount.
    if (image.type() != engine::ImageType::Filled) {
        if (texture && std::abs(width - height) > 0.5f) {
            DrawSliced(corners, width, height, color, texture);
        } else {
            quads_->AddQuad(corners, QuadBatch::FullUv, color, kind, texture, radius);
        }
        return;
    }
    const float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    switch (image.fillMethod()) {
        case engine::ImageFillMethod::Horizontal: {
            const std::array<glm::vec3, 4> part{corners[0], corners[1], Lerp(corners[1], corners[2], fill),
                                                Lerp(corners[0], corners[3], fill)};
            // The texture coordinates are cut along with the corners, so the picture is uncovered
            // rather than squeezed: a fill of 0.25 shows its left quarter.
            quads_->AddQuad(part, {glm::vec2{0, 0}, {0, 1}, {fill, 1}, {fill, 0}}, color, kind, texture);
            break;
        }
        case engine::ImageFillMethod::Vertical: {
            const std::array<glm::vec3, 4> part{corners[0], Lerp(corners[0], corners[1], fill),
                                                Lerp(corners[3], corners[2], fill), corners[3]};
            // Uncovers the picture from the bottom up in the same way.
            quads_->AddQuad(part, {glm::vec2{0, 0}, {0, fill}, {1, fill}, {1, 0}}, color, kind, texture);
            break;
        }
        case engine::ImageFillMethod::Radial360: {
            // Clockwise from the top, as a fan of thin triangles.
            const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
            const glm::vec3 right = (corners[3] - corners[0]) * 0.5f;
            const glm::vec3 up = (corners[1] - corners[0]) * 0.5f;
            // A full turn takes 48 triangles, so half a fill takes 24 of 7.5 degrees each.
            const int segments = std::max(1, static_cast<int>(std::ceil(48.0f * fill)));
            const auto at = [&](float a) {
                // Sine for x and cosine for y put angle 0 at the top and make growing angles turn
                // clockwise.
                const glm::vec2 unit{std::sin(a), std::cos(a)};
                // Out to the rectangle's edge along this direction.
                const float reach = 1.0f / std::max(std::abs(unit.x), std::abs(unit.y));
                // At 45 degrees the unit vector is about (0.707, 0.707) and the reach 1.414, which
                // lands on the corner (1, 1).
                const glm::vec2 p = unit * reach;
                // Positions from -1 to 1 map to texture coordinates from 0 to 1 about the middle.
                return std::pair{centre + right * p.x + up * p.y, glm::vec2(0.5f) + p * 0.5f};
            };
            for (int s = 0; s < segments; ++s) {
                // Both angles come from the same formula, so one triangle's end is the next one's
                // start and no gap opens between them.
                const float a0 = glm::two_pi<float>() * fill * static_cast<float>(s) / static_cast<float>(segments);
                const float a1 = glm::two_pi<float>() * fill * static_cast<float>(s + 1) / static_cast<float>(segments);
                const auto [p0, uv0] = at(a0);
                const auto [p1, uv1] = at(a1);
                quads_->AddTriangle({centre, p0, p1}, {glm::vec2(0.5f), uv0, uv1}, color, kind, texture);
            }
            break;
        }
    }
}

void UIRenderer::DrawSliced(const std::array<glm::vec3, 4>& corners, float width, float height, const glm::vec4& color,
                            GLuint texture) {
    // A picture stretched to a longer rectangle keeps its corners: its outer quarter on each side
    // is drawn at the size a square of the rectangle's shorter side would give it, and only the
    // middle stretches. For a square the result is the plain stretch.
    const float border = 0.25f * std::min(width, height);
    // Cuts as fractions of each side. For 200 by 50 the border is 12.5, which puts the cuts at
    // 0.0625 and 0.9375 across and at 0.25 and 0.75 up.
    const std::array<float, 4> xs{0.0f, border / width, 1.0f - border / width, 1.0f};
    const std::array<float, 4> ys{0.0f, border / height, 1.0f - border / height, 1.0f};
    constexpr std::array<float, 4> uvs{0.0f, 0.25f, 0.75f, 1.0f};
    // Walks along the bottom and left edges by fractions, so the grid also holds for a rotated
    // rectangle.
    const auto at = [&](float s, float t) { return corners[0] + (corners[3] - corners[0]) * s + (corners[1] - corners[0]) * t; };
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            quads_->AddQuad({at(xs[i], ys[j]), at(xs[i], ys[j + 1]), at(xs[i + 1], ys[j + 1]), at(xs[i + 1], ys[j])},
                            {glm::vec2{uvs[i], uvs[j]}, glm::vec2{uvs[i], uvs[j + 1]}, glm::vec2{uvs[i + 1], uvs[j + 1]},
                             glm::vec2{uvs[i + 1], uvs[j]}},
                            color, QuadKind::Texture, texture);
        }
    }
}

void UIRenderer::DrawText(const engine::Text& label) {
    if (label.text().empty()) return;
    const auto* element = label.GetComponent<engine::UIElement>();
    const std::array<glm::vec3, 4> corners = element->GetWorldCorners();
    const glm::vec3 rightEdge = corners[3] - corners[0];
    const glm::vec3 upEdge = corners[1] - corners[0];
    const glm::vec2 box{glm::length(rightEdge), glm::length(upEdge)};
    // Text is rasterised at its size on screen: a font size of 20 under a scale of 2 asks for 40
    // pixels. The absolute value covers a mirrored element.
    const float pixelsPerUnit = std::abs(label.transform().lossyScale().y);
    const int pixelSize =
        FittingSize(*text_, label.text(), GlyphCache::ClampSize(static_cast<float>(label.fontSize()) * pixelsPerUnit), box.x);

    TextDrawer::Frame frame;
    frame.origin = corners[0];
    // Unit vectors keep one raster pixel equal to one screen pixel while following the element's
    // rotation. A side of length 0 has no direction, so the screen axis stands in.
    frame.right = box.x > 0.0f ? rightEdge / box.x : glm::vec3(1, 0, 0);
    frame.up = box.y > 0.0f ? upEdge / box.y : glm::vec3(0, 1, 0);
    TextDrawer::Style style;
    style.pixelSize = pixelSize;
    style.color = ToVec4(label.color());
    // Light text gets a dark edge so it reads over the scene.
    if (Luminance(style.color) > 0.55f) {
        // At 50 pixels the edge is 3 wide; small text keeps at least 1.
        style.outline = std::max(1.0f, static_cast<float>(pixelSize) * 0.06f);
        // The edge's alpha is scaled by the text's own, so both fade out together.
        style.outlineColor = {0.05f, 0.06f, 0.1f, 0.75f * style.color.w};
    }
    stats_->glyphs += text_->Draw(*quads_, label.text(), box, label.alignment(), frame, style);
    ++stats_->uiElements;
}

}  // namespace render
