/*
 * Rasterises glyphs on first use and packs them into a single texture from which text is drawn.
 * Find is the centre: it gets the font for a pixel size from FaceOf, returns a glyph already
 * stored, or renders one, places it with Pack and uploads its coverage. When Pack finds no room,
 * full_ stops further additions until BeginFrame calls Reset, which empties the atlas and the
 * glyph tables together. An OpenGL context must be current for the constructor, the destructor and
 * any call that can upload.
 */
#include "render/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <SDL_ttf.h>

namespace render {

namespace {

// Empty texels kept after each glyph, so that linear filtering does not pick up a neighbour's
// edge.
constexpr int Padding = 1;

}  // namespace

GlyphCache::GlyphCache(std::string fontPath) : fontPath_(std::move(fontPath)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("the font library does not start: ") + TTF_GetError());
    // Check the font once here, so a missing file is reported at start and not on first text.
    TTF_Font* probe = TTF_OpenFont(fontPath_.c_str(), 12);
    if (!probe) {
        // The destructor does not run when a constructor throws, so the library is shut down here.
        TTF_Quit();
        throw std::runtime_error("the font " + fontPath_ + " does not open: " + TTF_GetError());
    }
    TTF_CloseFont(probe);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Coverage rows are one byte per pixel and tightly packed; the default alignment of 4 would
    // misread widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasSize, AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Reset();
}

GlyphCache::~GlyphCache() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, face] : faces_) TTF_CloseFont(face.font);
    glDeleteTextures(1, &texture_);
    TTF_Quit();
}

int GlyphCache::ClampSize(float pixels) {
    // NaN and infinity have no usable rounded value, so they take the minimum size.
    if (!std::isfinite(pixels)) return MinimumPixelSize;
    // For example, 12.5 becomes 13, 3.2 becomes 6 and 200 becomes 160.
    return std::clamp(static_cast<int>(std::lround(pixels)), MinimumPixelSize, MaximumPixelSize);
}

GlyphCache::Face& GlyphCache::FaceOf(int pixelSize) {
    auto found = faces_.find(pixelSize);
    if (found != faces_.end()) return found->second;
    Face face;
    face.font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (face.font) {
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
        face.metrics = {static_cast<float>(TTF_FontAscent(face.font)), static_cast<float>(TTF_FontDescent(face.font)),
                        static_cast<float>(TTF_FontLineSkip(face.font))};
    }
    // A size whose font did not open is stored too, with a null font and zero metrics, so the open
    // is not tried again for each glyph. References into the map stay valid as further sizes are
    // added.
    return faces_.emplace(pixelSize, std::move(face)).first->second;
}

const GlyphCache::Metrics& GlyphCache::MetricsOf(int pixelSize) { return FaceOf(pixelSize).metrics; }

void GlyphCache::Reset() {
    // The texture is cleared as well as the tables, so old glyphs cannot show in the padding
    // around new ones.
    std::vector<unsigned char> zeros(static_cast<std::size_t>(AtlasSize) * AtlasSize, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, AtlasSize, AtlasSize, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    // Invalidates every pointer Find has returned, which is why a full atlas is restarted at the
    // beginning of a frame and not in the middle of one. The open fonts and their metrics are
    // kept.
    for (auto& [size, face] : faces_) face.glyphs.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
}

void GlyphCache::BeginFrame() {
    if (full_) Reset();
}

// Fills the atlas in shelves, left to right, each as tall as its tallest glyph. A 20 by 30 glyph
// at the origin puts the next one at x 21; if the shelf then runs out of width, the next shelf
// starts at y 31. False means that the glyph does not fit, and x and y are left unset.
bool GlyphCache::Pack(int width, int height, int& x, int& y) {
    if (width + Padding > AtlasSize || height + Padding > AtlasSize) return false;
    if (shelfX_ + width + Padding > AtlasSize) {
        shelfY_ += shelfHeight_ + Padding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + Padding > AtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + Padding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const GlyphCache::Glyph* GlyphCache::Find(int pixelSize, char32_t codePoint) {
    Face& face = FaceOf(pixelSize);
    if (!face.font) return nullptr;
    if (auto found = face.glyphs.find(codePoint); found != face.glyphs.end()) return &found->second;
    // Glyphs already stored are still served above; only new ones have to wait for the next frame.
    if (full_) return nullptr;
    if (!TTF_GlyphIsProvided32(face.font, codePoint)) codePoint = U'?';

    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(face.font, codePoint, &minX, &maxX, &minY, &maxY, &advance);
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face.font, codePoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    // A glyph with no bitmap takes no atlas space, but is still stored so that its advance counts.
    if (surface && surface->w > 0 && surface->h > 0) {
        int x = 0;
        int y = 0;
        if (!Pack(surface->w, surface->h, x, y)) {
            SDL_FreeSurface(surface);
            full_ = true;
            return nullptr;
        }
        // Coverage only; rows are flipped so that v runs up like the screen's y.
        std::vector<unsigned char> coverage(static_cast<std::size_t>(surface->w) * surface->h);
        SDL_LockSurface(surface);
        for (int row = 0; row < surface->h; ++row) {
            // The pitch is in bytes and can exceed the visible width, so each row is located
            // through it.
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                                                        static_cast<std::ptrdiff_t>(row) * surface->pitch);
            unsigned char* out = &coverage[static_cast<std::size_t>(surface->h - 1 - row) * surface->w];
            // In ARGB8888 the alpha is the top byte; the glyph is drawn in white, so alpha alone
            // carries its shape.
            for (int column = 0; column < surface->w; ++column) out[column] = static_cast<unsigned char>(pixels[column] >> 24);
        }
        SDL_UnlockSurface(surface);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, surface->w, surface->h, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        const float atlas = static_cast<float>(AtlasSize);
        // A glyph 32 wide at x 512 spans u from 0.25 to 0.265625.
        glyph.uvMin = {static_cast<float>(x) / atlas, static_cast<float>(y) / atlas};
        glyph.uvMax = {static_cast<float>(x + surface->w) / atlas, static_cast<float>(y + surface->h) / atlas};
        glyph.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    }
    if (surface) SDL_FreeSurface(surface);
    return &face.glyphs.emplace(codePoint, glyph).first->second;
}

// Sums the advances without kerning. Measuring goes through Find, so it can rasterise glyphs and
// fill the atlas just as drawing does; a glyph that is not available adds nothing.
float GlyphCache::Width(int pixelSize, std::string_view line) {
    float width = 0.0f;
    for (std::size_t at = 0; at < line.size();) {
        if (const Glyph* glyph = Find(pixelSize, NextCodePoint(line, at))) width += glyph->advance;
    }
    return width;
}

// Needs `at` to be below text.size(). The lead byte gives the number of continuation bytes, each
// of which adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
char32_t GlyphCache::NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return U'\uFFFD';
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call starts with it and a valid
        // character after a broken one is not lost.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return U'\uFFFD';
        value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return value;
}

}  // namespace render
