#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

typedef struct _TTF_Font TTF_Font;

namespace render {

// Glyphs drawn once by SDL_ttf and kept in one atlas texture (coverage in its red channel), per
// pixel size, so text costs a few textured quads per frame and no font work after its first frame.
class GlyphCache {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f};  // texture coordinates, v up
        glm::vec2 uvMax{0.0f};
        glm::vec2 size{0.0f};   // pixels
        float advance = 0.0f;   // pixels to the next glyph
    };
    // Vertical measures of one pixel size.
    struct Metrics {
        float ascent = 0.0f;
        float descent = 0.0f;  // negative
        float lineSkip = 0.0f;
    };

    static constexpr int AtlasSize = 2048;
    static constexpr int MinimumPixelSize = 6;
    static constexpr int MaximumPixelSize = 160;

    // Throws when the font file does not open.
    explicit GlyphCache(std::string fontPath);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    ~GlyphCache();

    static int ClampSize(float pixels);
    const Metrics& MetricsOf(int pixelSize);
    // None for a code point the font lacks or when the atlas has no room left this frame.
    const Glyph* Find(int pixelSize, char32_t codePoint);
    float Width(int pixelSize, std::string_view line);

    GLuint texture() const { return texture_; }
    // Starts the atlas over if it filled up during the last frame.
    void BeginFrame();

    // Decodes one UTF-8 code point at `at` and moves past it; malformed bytes read as U+FFFD.
    static char32_t NextCodePoint(std::string_view text, std::size_t& at);

private:
    struct Face {
        TTF_Font* font = nullptr;
        Metrics metrics;
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    Face& FaceOf(int pixelSize);
    bool Pack(int width, int height, int& x, int& y);
    void Reset();

    std::string fontPath_;
    std::map<int, Face> faces_;
    GLuint texture_ = 0;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool full_ = false;
};

}  // namespace render
