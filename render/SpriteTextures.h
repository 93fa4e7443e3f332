#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

namespace engine {
class Sprite;
}

namespace render {

// The interface's pictures as textures, loaded from the assets folder on first use and kept. A
// picture that does not load is reported once and drawn as a plain rectangle.
class SpriteTextures {
public:
    explicit SpriteTextures(std::filesystem::path assetsFolder) : assetsFolder_(std::move(assetsFolder)) {}
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;
    ~SpriteTextures();

    // 0 when the sprite has no picture that loads.
    GLuint TextureOf(const engine::Sprite& sprite);

private:
    std::filesystem::path assetsFolder_;
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace render
