#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextAnchor.h"

namespace render {

class GlyphCache;
class QuadBatch;

// Lays text out in lines (split at '\n') inside a box and hands its glyphs to a quad batch. The box
// lives in a frame: an origin (its bottom-left corner) and the vectors of one raster pixel to the
// right and up, so the same layout serves the screen (pixels) and the world (a label's plane).
class TextDrawer {
public:
    struct Frame {
        glm::vec3 origin{0.0f};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
    };
    struct Style {
        int pixelSize = 32;
        glm::vec4 color{1.0f};
        // Raster pixels of dark edge around each glyph; 0 for none.
        float outline = 0.0f;
        glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.7f};
    };

    explicit TextDrawer(GlyphCache& glyphs) : glyphs_(glyphs) {}

    // Width of the widest line and height of the block, in raster pixels.
    glm::vec2 Measure(std::string_view text, int pixelSize);
    // A box of size zero places the text around the frame's origin by its alignment.
    // Answers the number of glyphs drawn.
    int Draw(QuadBatch& batch, std::string_view text, glm::vec2 box, engine::TextAnchor alignment, const Frame& frame,
             const Style& style);

private:
    int DrawPass(QuadBatch& batch, std::string_view text, glm::vec2 box, engine::TextAnchor alignment,
                 const Frame& frame, int pixelSize, const glm::vec4& color, glm::vec2 shift);

    GlyphCache& glyphs_;
};

}  // namespace render
