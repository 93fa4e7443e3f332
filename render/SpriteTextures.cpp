/*
 * Turns a sprite's image path into a GL texture and remembers the answer under that path. A file
 * that loads has its transparent edge coloured, its rows flipped and its mipmaps built before it
 * is kept. Failures are remembered as 0, so neither the read nor the warning repeats every frame.
 * Loading and destruction both need the GL context to be current.
 */
#include "render/SpriteTextures.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/ui/Sprite.h"
#include "render/PngFile.h"

namespace render {

namespace {

// Fully transparent pixels take the colour of their visible neighbours, so that filtering a
// stretched picture blends its edge into its own colour instead of into black.
void BleedIntoTransparent(PngImage& image) {
    const int w = image.width;
    const int h = image.height;
    // One flag per pixel: whether its colour may be passed on to its neighbours. At first these
    // are the pixels with any alpha at all.
    std::vector<char> coloured(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < coloured.size(); ++i) coloured[i] = image.pixels[i * 4 + 3] != 0;
    // Two rings around the visible shape are enough for linear filtering and the first mip levels.
    for (int pass = 0; pass < 2; ++pass) {
        // Newly coloured pixels are flagged in a copy, so a pass spreads by one ring only.
        // Flagging them in place would let colour run along the scan order across the whole
        // picture.
        std::vector<char> next = coloured;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * w + x;
                if (coloured[at]) continue;
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t near = static_cast<std::size_t>(ny) * w + nx;
                        if (!coloured[near]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += image.pixels[near * 4 + c];
                        ++count;
                    }
                }
                // Nothing coloured touches this pixel yet; a later pass may reach it. This also
                // guards the division below.
                if (count == 0) continue;
                // Only the colour changes and alpha stays 0, so the shape looks the same. Two
                // neighbours with red 200 and 100 give 150.
                for (int c = 0; c < 3; ++c) image.pixels[at * 4 + c] = static_cast<std::uint8_t>(sum[c] / count);
                next[at] = 1;
            }
        }
        coloured = std::move(next);
    }
}

}  // namespace

SpriteTextures::~SpriteTextures() {
    for (auto& [path, texture] : textures_) {
        if (texture) glDeleteTextures(1, &texture);
    }
}

GLuint SpriteTextures::TextureOf(const engine::Sprite& sprite) {
    const std::string& path = sprite.imagePath();
    if (path.empty()) return 0;
    if (auto found = textures_.find(path); found != textures_.end()) return found->second;

    GLuint texture = 0;
    PngImage image;
    std::string error;
    if (assetsFolder_.empty()) {
        engine::Log::Warning("sprite " + path + " is not drawn: the window has no assets folder");
    } else if (!PngFile::Read(assetsFolder_ / path, image, error)) {
        engine::Log::Warning("sprite " + path + " does not load: " + error);
    } else {
        BleedIntoTransparent(image);
        // Rows go bottom first, so that v runs up like the screen's y.
        const std::size_t row = static_cast<std::size_t>(image.width) * 4;
        // At a height of 4, file row 0 lands in row 3.
        std::vector<std::uint8_t> flipped(image.pixels.size());
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(&image.pixels[static_cast<std::size_t>(y) * row], row,
                        &flipped[static_cast<std::size_t>(image.height - 1 - y) * row]);
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps filtering at one edge from mixing in pixels of the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Stored even when it is 0, which is what makes a failed picture fail only once.
    textures_.emplace(path, texture);
    return texture;
}

}  // namespace render
