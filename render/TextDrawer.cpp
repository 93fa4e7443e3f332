/*
 * Splits text into lines, aligns each in the box and adds one textured quad per visible glyph.
 * Layout runs in raster pixels with y up, and the frame turns a position into the target space
 * only when its quad is added. Measure and DrawPass use the same block height formula, so a change
 * to one belongs in the other too.
 */
#include "render/TextDrawer.h"

#include <algorithm>
#include <array>

#include "render/GlyphCache.h"
#include "render/QuadBatch.h"

namespace render {

namespace {

using engine::TextAnchor;

// Fractions of the free space left of and below the text.
glm::vec2 AnchorFraction(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft: return {0.0f, 1.0f};
        case TextAnchor::UpperCenter: return {0.5f, 1.0f};
        case TextAnchor::UpperRight: return {1.0f, 1.0f};
        case TextAnchor::MiddleLeft: return {0.0f, 0.5f};
        case TextAnchor::MiddleCenter: return {0.5f, 0.5f};
        case TextAnchor::MiddleRight: return {1.0f, 0.5f};
        case TextAnchor::LowerLeft: return {0.0f, 0.0f};
        case TextAnchor::LowerCenter: return {0.5f, 0.0f};
        case TextAnchor::LowerRight: return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

// The newline is left out of the line. Empty text gives one empty line and a trailing newline
// gives an empty last one, so "a\nb\n" makes three visits, the number LineCount returns.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
    std::size_t start = 0;
    int index = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        visit(text.substr(start, end - start), index++);
        if (end == text.size()) break;
        start = end + 1;
    }
}

int LineCount(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

}  // namespace

glm::vec2 TextDrawer::Measure(std::string_view text, int pixelSize) {
    const GlyphCache::Metrics& metrics = glyphs_.MetricsOf(pixelSize);
    float width = 0.0f;
    ForEachLine(text, [&](std::string_view line, int) { width = std::max(width, glyphs_.Width(pixelSize, line)); });
    // Descent is subtracted, so a negative one adds height: with a line skip of 40, ascent 30 and
    // descent -8, two lines take 40 + 30 + 8 = 78.
    const float height = static_cast<float>(LineCount(text) - 1) * metrics.lineSkip + metrics.ascent - metrics.descent;
    return {width, height};
}

int TextDrawer::Draw(QuadBatch& batch, std::string_view text, glm::vec2 box, TextAnchor alignment, const Frame& frame,
                     const Style& style) {
    if (text.empty()) return 0;
    if (style.outline > 0.0f) {
        const float o = style.outline;
        // The diagonals use 0.7, close to the root of one half, so that all eight copies lie about
        // equally far out.
        static constexpr std::array<glm::vec2, 8> Directions{glm::vec2{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                                             {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const glm::vec2& direction : Directions) {
            DrawPass(batch, text, box, alignment, frame, style.pixelSize, style.outlineColor, direction * o);
        }
    }
    // The face comes last, over its outline, and only its glyphs are counted in the result.
    return DrawPass(batch, text, box, alignment, frame, style.pixelSize, style.color, {0.0f, 0.0f});
}

int TextDrawer::DrawPass(QuadBatch& batch, std::string_view text, glm::vec2 box, TextAnchor alignment,
                         const Frame& frame, int pixelSize, const glm::vec4& color, glm::vec2 shift) {
    const GlyphCache::Metrics& metrics = glyphs_.MetricsOf(pixelSize);
    const glm::vec2 anchor = AnchorFraction(alignment);
    const float blockHeight = static_cast<float>(LineCount(text) - 1) * metrics.lineSkip + metrics.ascent - metrics.descent;
    // Height of the block's top edge above the origin. A block of 40 in a box of 100 gives 100 for
    // upper, 70 for middle and 40 for lower; in a box of 0, middle gives 20, which centres it on
    // the origin.
    const float top = blockHeight + (box.y - blockHeight) * anchor.y;
    int drawn = 0;
    ForEachLine(text, [&](std::string_view line, int index) {
        // Each line is measured by itself, so centred and right-aligned lines of different widths
        // line up properly.
        float penX = (box.x - glyphs_.Width(pixelSize, line)) * anchor.x + shift.x;
        const float glyphTop = top - static_cast<float>(index) * metrics.lineSkip + shift.y;
        for (std::size_t at = 0; at < line.size();) {
            // NextCodePoint moves the position on, which is why the loop header has no step and a
            // missing glyph can simply be skipped.
            const GlyphCache::Glyph* glyph = glyphs_.Find(pixelSize, GlyphCache::NextCodePoint(line, at));
            if (!glyph) continue;
            // A glyph without width adds no quad but still moves the pen.
            if (glyph->size.x > 0.0f) {
                const auto place = [&](float x, float y) { return frame.origin + frame.right * x + frame.up * y; };
                const float left = penX;
                const float right = penX + glyph->size.x;
                const float bottom = glyphTop - glyph->size.y;
                batch.AddQuad({place(left, bottom), place(left, glyphTop), place(right, glyphTop), place(right, bottom)},
                              {glyph->uvMin, glm::vec2{glyph->uvMin.x, glyph->uvMax.y}, glyph->uvMax,
                               glm::vec2{glyph->uvMax.x, glyph->uvMin.y}},
                              color, QuadKind::Glyph, glyphs_.texture());
                ++drawn;
            }
            penX += glyph->advance;
        }
    });
    return drawn;
}

}  // namespace render
